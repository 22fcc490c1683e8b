#include "desktop_map.h"

#include <algorithm>
#include <cmath>

namespace tavix::platform::wayland {

namespace {

int scaled(long long value, double scale)
{
    return int(std::lround(double(value) * scale));
}

}  // namespace

double outputScale(const OutputGeometry& output)
{
    const int longLogical = std::max(output.layout.width, output.layout.height);
    const int longDevice = std::max(output.deviceWidth, output.deviceHeight);
    if (longLogical <= 0 || longDevice <= 0)
        return 1.0;
    return double(longDevice) / double(longLogical);
}

DesktopMap mapDesktop(const std::vector<OutputGeometry>& outputs, int primary)
{
    DesktopMap map;
    if (primary < 0 || primary >= int(outputs.size()))
        return map;
    const OutputGeometry& first = outputs[std::size_t(primary)];
    map.scale = outputScale(first);
    map.originX = first.layout.x;
    map.originY = first.layout.y;
    for (const OutputGeometry& output : outputs)
        if (std::abs(outputScale(output) - map.scale) > 1e-3)
            map.mixedScales = true;
    const auto place = [&map](const Rect& layout) {
        return Rect{scaled(static_cast<long long>(layout.x) - map.originX, map.scale),
                    scaled(static_cast<long long>(layout.y) - map.originY, map.scale),
                    scaled(layout.width, map.scale), scaled(layout.height, map.scale)};
    };
    map.shown.push_back(primary);
    for (int i = 0; i < int(outputs.size()) && !map.mixedScales; ++i)
        if (i != primary && !outputs[std::size_t(i)].layout.isEmpty())
            map.shown.push_back(i);
    long long left = first.layout.x, top = first.layout.y;
    long long right = left + first.layout.width, bottom = top + first.layout.height;
    for (int index : map.shown) {
        const Rect& r = outputs[std::size_t(index)].layout;
        map.places.push_back(place(r));
        left = std::min<long long>(left, r.x);
        top = std::min<long long>(top, r.y);
        right = std::max(right, static_cast<long long>(r.x) + r.width);
        bottom = std::max(bottom, static_cast<long long>(r.y) + r.height);
    }
    map.box = Rect{int(left), int(top), int(right - left), int(bottom - top)};
    return map;
}

}  // namespace tavix::platform::wayland
