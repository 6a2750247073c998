// What a browser may ask of a mimic, checked before anything of it reaches the library: one JSON
// object of at most kMaxInputBytes with a known action "t", whole-number coordinates inside the
// mimic, and nothing else. The worker gets the checked event again in the same form. Every action
// changes what all viewers of the mimic see, so only operators may send them.
//
//   {"t":"click","x":X,"y":Y[,"ctrl":B]}                  select there (ctrl: add to the selection)
//   {"t":"drag","x":X,"y":Y[,"views":B][,"to":[X2,Y2]]}   press there to drag the parameter view (views:
//                                                          the single view); with "to", the whole drag
//   {"t":"move","x":X,"y":Y}  {"t":"release","x":X,"y":Y}  {"t":"cancel"}   the drag under way
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace webmimic {

inline constexpr std::size_t kMaxInputBytes = 512;
// No mimic is larger a side (the layer's largest window).
inline constexpr int kMaxInputSide = 16384;

struct MimicSize {
    int width = 0;
    int height = 0;
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

struct InputEvent {
    enum class Action { Click, Drag, Move, Release, Cancel };
    Action action = Action::Click;
    int x = 0;
    int y = 0;
    bool control = false;        // click
    bool views = false;          // drag
    std::optional<int> toX, toY; // drag: the whole drag at once
    bool operator==(const InputEvent&) const = default;
};

// The event, or why it is refused.
std::variant<InputEvent, std::string> parseInput(std::string_view json, MimicSize size);
std::string inputJson(const InputEvent& event);

} // namespace webmimic
