#pragma once
// The lanes of the note view, as players know them for each way of playing:
// one player's scratch and five or seven keys, both players' sides, the nine
// buttons of pop'n, a keyboard. A layout lists its lanes left to right; each
// lane shows the notes of one channel of the event table.

#include <QStringView>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

namespace modBMPlay {

struct Chart;

// How a chart is played: the style of controller and its number of keys,
// scratches not counted (beat 5 and 7 are one player, 10 and 14 two).
struct KeyMode {
    enum class Style : quint8 { Beat, Popn, Keyboard };
    Style style = Style::Beat;
    int keys = 7;

    friend bool operator==(const KeyMode&, const KeyMode&) = default;
};

inline constexpr KeyMode kBeat5{KeyMode::Style::Beat, 5};
inline constexpr KeyMode kBeat7{KeyMode::Style::Beat, 7};
inline constexpr KeyMode kBeat10{KeyMode::Style::Beat, 10};
inline constexpr KeyMode kBeat14{KeyMode::Style::Beat, 14};
inline constexpr KeyMode kPopn5{KeyMode::Style::Popn, 5};
inline constexpr KeyMode kPopn9{KeyMode::Style::Popn, 9};
// The widest keyboard mode in use has 48 keys; a hint that names more is malformed.
inline constexpr int kMaxKeyboardKeys = 48;

// The colour family of a lane's notes.
enum class NoteLook : quint8 {
    Scratch,   // red
    WhiteKey,  // the odd keys of beat
    BlueKey,   // the even keys of beat
    PopnWhite, // pop'n's buttons, from the outside in: white, yellow, green, blue, and red in the middle
    PopnYellow,
    PopnGreen,
    PopnBlue,
    PopnRed,
    KeyboardWhite, // a keyboard's keys as a piano colours them
    KeyboardBlack,
};

struct Lane {
    qint8 channel = 0; // whose notes fall in it
    // The key's number as formats that number their keys count it (bmson's
    // lane x): beat keys 1-7 and the scratch 8, the second player's 9-15 and
    // 16; pop'n buttons 1-9 from the left; keyboard keys 1-N from the left.
    int key = 0;
    NoteLook look = NoteLook::WhiteKey;
    float width = 1.0f;     // in key widths; a scratch lane is wider
    float gapBefore = 0.0f; // in key widths: the space between two players' sides
};

struct LaneLayout {
    KeyMode mode;
    std::vector<Lane> lanes;

    // The lane whose notes come from the channel, or -1 when none shows it.
    int laneOf(int channel) const {
        return channel >= 0 && channel < int(laneByChannel.size()) ? laneByChannel[size_t(channel)] : -1;
    }
    // The channel that the key of this number plays on, or nothing when the
    // layout has no such key.
    std::optional<int> channelOfKey(int key) const;

    // The lane of each channel number, -1 where none; filled by laneLayout.
    std::array<qint8, 128> laneByChannel = kNoLanes;

private:
    static constexpr std::array<qint8, 128> kNoLanes = [] {
        std::array<qint8, 128> none{};
        none.fill(-1);
        return none;
    }();
};

// The lanes of a way of playing. A keyboard's key i (from 1) plays on channel
// 10 + i; every other mode takes the channels of the BMS family of formats,
// and pop'n those of .pms charts (buttons 1-5 on 11-15, 6-9 on 22-25; the five
// buttons of popn-5k are the middle ones, 13-15 and 22-23).
LaneLayout laneLayout(KeyMode mode);

// The way of playing that a bmson chart's mode_hint names: "beat-5k",
// "beat-7k", "beat-10k", "beat-14k", "popn-5k", "popn-9k", "keyboard-24k" and
// other "keyboard-Nk". A missing hint means beat-7k, the format's default, and
// so does one that names no known mode.
KeyMode keyModeOfHint(QStringView modeHint);
inline LaneLayout layoutForModeHint(QStringView modeHint) {
    return laneLayout(keyModeOfHint(modeHint));
}

// The way of playing of the chart that plays, from its file and its notes: a
// .pms chart is pop'n's nine buttons; otherwise notes of the second player
// (or #PLAYER 2 or 3) make it a double chart, and notes on the sixth or
// seventh key make it a seven-key one.
KeyMode keyModeOf(const Chart& chart);

} // namespace modBMPlay
