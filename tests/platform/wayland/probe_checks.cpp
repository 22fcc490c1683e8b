#include "probe_checks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tavix.h"

namespace tavix::test {

void expectKeysWithModifiers(ProbeClient& probe)
{
    probe.drain();
    // Ctrl+Alt+S through the engine's key exports.
    TX_cs_keyDown(0x11);
    TX_cs_keyDown(0x12);
    TX_cs_keyPress(0x53);
    TX_cs_keyUp(0x12);
    TX_cs_keyUp(0x11);
    EXPECT_TRUE(probe.waitForLine("modifiers ctrl"));
    EXPECT_TRUE(probe.waitForLine("modifiers ctrl,alt"));
    EXPECT_TRUE(probe.waitForLine("key s down"));
    EXPECT_TRUE(probe.waitForLine("key s up"));
    EXPECT_TRUE(probe.waitForLine("modifiers ctrl"));
    EXPECT_TRUE(probe.waitForLine("modifiers none"));

    probe.drain();
    TX_cs_keyDown(0x10);
    TX_cs_keyPress(0x41);
    TX_cs_keyUp(0x10);
    TX_cs_keyPress(0x41);
    EXPECT_TRUE(probe.waitForLine("text A"));
    EXPECT_TRUE(probe.waitForLine("text a"));
}

void expectStoppedTypingEndsPartWay(ProbeClient& probe, int mostTyped)
{
    probe.drain();
    const std::string text(300, 'x');
    // 20 ms a character: six seconds for the whole text; stopped from this
    // thread while another types.
    std::atomic<bool> done{false};
    bool typed = true;
    std::thread typist([&] {
        typed = TX_keys_typeText(text.c_str(), 20);
        done = true;
    });
    EXPECT_EQ(probe.typedText(5).left(5).toStdString(), "xxxxx");
    const auto stoppedAt = std::chrono::steady_clock::now();
    TX_keys_interrupt(true);
    typist.join();
    EXPECT_LT(std::chrono::steady_clock::now() - stoppedAt, std::chrono::seconds(1));
    EXPECT_FALSE(typed);
    TX_keys_interrupt(false);
    // Keys go on afterwards; what came before is x only, and not all of it.
    TX_cs_keyPress(0x51);
    QString rest;
    probe.waitFor(
        [&](const QString& line) {
            if (line.startsWith("text "))
                rest += line.mid(5);
            return rest.endsWith('q');
        },
        5000);
    ASSERT_TRUE(rest.endsWith('q')) << rest.toStdString();
    EXPECT_LT(rest.size(), mostTyped);
    EXPECT_EQ(rest.chopped(1), QString(rest.size() - 1, 'x'));
}

void expectHeldModifiersLiftedAndPutBack(ProbeClient& probe)
{
    probe.drain();
    TX_cs_keyDown(0x10);
    EXPECT_TRUE(typeUtf8("ok"));
    QStringList seen;
    EXPECT_EQ(probe.typedText(2, &seen).toStdString(), "ok") << seen.join(" | ").toStdString();
    TX_cs_keyPress(0x42);
    EXPECT_TRUE(probe.waitForLine("text B")) << probe.pending().join(" | ").toStdString();
    TX_cs_keyUp(0x10);
}

}  // namespace tavix::test
