#pragma once

#include <cstdint>

// How setters and commands address a channel: group 0 inputs, group 1 outputs.
struct ChannelIndex {
    std::uint8_t group = 0;
    std::uint8_t number = 0;

    // 0 InA, 1 InB, 2 Out1, 3 Out2, 4 Out3, 5 Out4, 6 Out5; 7 and 8 are the
    // Out1 left and right delays, addressed as (0, 7) and (0, 8).
    constexpr int Flat() const { return number + 2 * group; }
};

// The channel of a control's tag, its flat index 0..6: the inverse of Flat().
constexpr ChannelIndex ChannelOfTag(int tag)
{
    return tag < 2 ? ChannelIndex { 0, static_cast<std::uint8_t>(tag) }
                   : ChannelIndex { 1, static_cast<std::uint8_t>(tag - 2) };
}

namespace Flat {
constexpr int InA = 0;
constexpr int InB = 1;
constexpr int Out1 = 2;
constexpr int Out2 = 3;
constexpr int Out3 = 4;
constexpr int Out4 = 5;
constexpr int Out5 = 6;
constexpr int Out1Left = 7;
constexpr int Out1Right = 8;
} // namespace Flat

namespace Channel {
constexpr ChannelIndex InA { 0, 0 };
constexpr ChannelIndex InB { 0, 1 };
constexpr ChannelIndex Out1 { 1, 0 };
constexpr ChannelIndex Out2 { 1, 1 };
constexpr ChannelIndex Out3 { 1, 2 };
constexpr ChannelIndex Out4 { 1, 3 };
constexpr ChannelIndex Out5 { 1, 4 };
constexpr ChannelIndex Out1Left { 0, 7 };
constexpr ChannelIndex Out1Right { 0, 8 };
// The echo delay is stored and sent as the delay of (0, 0).
constexpr ChannelIndex EchoDelay { 0, 0 };
// The effect limit's live editor addresses it as (0, 6).
constexpr ChannelIndex EffectLimit { 0, 6 };
} // namespace Channel
