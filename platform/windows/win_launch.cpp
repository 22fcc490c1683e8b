// Programs, files and addresses opened through the shell, as the desktop's
// default handlers open them. ShellExecuteEx reports a failed association or
// a program that cannot start itself; the started program gets no handle of
// ours (no inheritance), so it outlives the caller without holding its pipes.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "tavix/platform/launching.h"
#include "win_backend.h"

namespace tavix::platform {

namespace {

Launch shellOpen(const std::string& target)
{
    Launch launch;
    std::string native = target;
    // Local paths ("c:/a.txt", "a.txt") are given to the shell as it writes
    // them; addresses ("https:", "mailto:") keep theirs.
    const std::size_t colon = native.find(':');
    if (colon == std::string::npos || colon == 1)
        std::replace(native.begin(), native.end(), '/', '\\');
    const std::wstring file = windows::toWide(native);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info)) {
        launch.outcome = Launch::Started;
        return launch;
    }
    const DWORD code = GetLastError();
    launch.outcome = Launch::HandlerFailed;
    launch.exitCode = int(code);
    launch.error = windows::errorText(code);
    return launch;
}

}  // namespace

Launch startProgram(const std::string& program)
{
    Launch launch = shellOpen(program);
    if (launch.outcome == Launch::HandlerFailed)
        launch.outcome = Launch::NotStarted;
    return launch;
}

Launch openWithDesktop(const std::string& target, int /*waitMs*/)
{
    return shellOpen(target);
}

}  // namespace tavix::platform
