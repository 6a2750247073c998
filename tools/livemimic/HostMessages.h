// Messages the X side posts to the host window for input the layer has no message for.
#pragma once

#include <platform/Messages.h>

namespace livemimic {

// The mouse wheel: wParam one of the directions, lParam the MK_ key state.
inline constexpr UINT kWmWheel = WM_APP + 1;
inline constexpr WPARAM kWheelUp = 0;
inline constexpr WPARAM kWheelDown = 1;
inline constexpr WPARAM kWheelLeft = 2;
inline constexpr WPARAM kWheelRight = 3;

// The X window got a new size: wParam its width, lParam its height.
inline constexpr UINT kWmHostResize = WM_APP + 2;

} // namespace livemimic
