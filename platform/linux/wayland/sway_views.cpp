#include "sway_views.h"

#include <algorithm>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "sway_ipc.h"
#include "tavix/platform/log.h"

namespace tavix::platform::wayland {

namespace {

using Json = nlohmann::json;

std::string text(const Json& node, const char* key)
{
    const auto found = node.find(key);
    return found != node.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::int64_t number(const Json& node, const char* key)
{
    const auto found = node.find(key);
    return found != node.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

Rect rectOf(const Json& node, const char* key)
{
    const auto found = node.find(key);
    if (found == node.end() || !found->is_object())
        return {};
    return {int(number(*found, "x")), int(number(*found, "y")), int(number(*found, "width")),
            int(number(*found, "height"))};
}

// sway's "rect" leaves out a title bar (deco_rect) and "window_rect" is the
// client area relative to what is left, so that rect plus window_rect is the
// client area and rect less the title bar is the container.
SwayView viewOf(const Json& node, bool floating)
{
    SwayView view;
    view.conId = number(node, "id");
    view.appId = text(node, "app_id");
    if (view.appId.empty())
        if (const auto properties = node.find("window_properties");
            properties != node.end() && properties->is_object())
            view.appId = text(*properties, "class");
    view.title = text(node, "name");
    view.pid = number(node, "pid");
    const auto focused = node.find("focused");
    view.focused = focused != node.end() && focused->is_boolean() && focused->get<bool>();
    view.floating = floating;
    const Rect rect = rectOf(node, "rect");
    const Rect window = rectOf(node, "window_rect");
    const Rect deco = rectOf(node, "deco_rect");
    view.content = {rect.x + window.x, rect.y + window.y, window.width, window.height};
    view.outer = {rect.x, rect.y - deco.height, rect.width, rect.height + deco.height};
    return view;
}

// Deeper than any tree sway makes: a reply out of step is not walked to the end.
constexpr int kDeepest = 64;

void collect(const Json& node, bool floating, int depth, std::vector<SwayView>* views)
{
    if (depth > kDeepest)
        return;
    // A window is a node that names its process; containers and workspaces do not.
    if (node.contains("pid") && node.contains("shell"))
        views->push_back(viewOf(node, floating || text(node, "type") == "floating_con"));
    for (const char* children : {"nodes", "floating_nodes"}) {
        const auto found = node.find(children);
        if (found == node.end() || !found->is_array())
            continue;
        for (const Json& child : *found)
            if (child.is_object())
                collect(child, floating || std::string(children) == "floating_nodes", depth + 1,
                        views);
    }
}

}  // namespace

std::optional<std::vector<SwayView>> swayViews(SwayIpc& ipc)
{
    std::string reply;
    if (!ipc.request(sway::kGetTree, {}, &reply)) {
        logLine("windows: sway's tree cannot be read: " + ipc.error());
        return std::nullopt;
    }
    return parseSwayTree(reply);
}

std::optional<std::vector<SwayView>> parseSwayTree(const std::string& reply)
{
    const Json tree = Json::parse(reply, nullptr, false);
    if (!tree.is_object()) {
        logLine("windows: sway's tree is no JSON object");
        return std::nullopt;
    }
    std::vector<SwayView> views;
    collect(tree, false, 0, &views);
    std::sort(views.begin(), views.end(),
              [](const SwayView& a, const SwayView& b) { return a.conId < b.conId; });
    return views;
}

std::vector<const SwayView*> matchViews(const std::vector<TopLevel>& windows,
                                        const std::vector<SwayView>& views)
{
    using Key = std::pair<std::string, std::string>;
    std::map<Key, std::vector<const SwayView*>> byKey;
    for (const SwayView& view : views)
        byKey[{view.appId, view.title}].push_back(&view);
    std::map<Key, std::size_t> taken;
    std::vector<const SwayView*> found;
    for (const TopLevel& window : windows) {
        const Key key{window.appId, window.title};
        const std::vector<const SwayView*>& candidates = byKey[key];
        const std::size_t rank = taken[key]++;
        found.push_back(rank < candidates.size() ? candidates[rank] : nullptr);
    }
    return found;
}

bool swayCommand(SwayIpc& ipc, const std::string& command, std::string* error)
{
    std::string reply;
    if (!ipc.request(sway::kRunCommand, command, &reply)) {
        *error = ipc.error();
        return false;
    }
    // One result per command of the line.
    const Json results = Json::parse(reply, nullptr, false);
    if (!results.is_array() || results.empty()) {
        *error = "an unreadable reply: " + reply.substr(0, 200);
        return false;
    }
    for (const Json& result : results) {
        const auto success = result.is_object() ? result.find("success") : result.end();
        if (success == result.end() || !success->is_boolean() || !success->get<bool>()) {
            *error = result.is_object() ? text(result, "error") : std::string();
            if (error->empty())
                *error = "sway refused \"" + command + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace tavix::platform::wayland
