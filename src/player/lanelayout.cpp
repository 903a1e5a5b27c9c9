/*
 * Builds the lanes for each key mode and works out which key mode a chart uses. laneLayout hands
 * the mode's style to a helper that appends lanes left to right, then indexes the lanes by channel
 * in laneByChannel. keyModeOfHint maps bmson mode hints to modes. keyModeOf infers a beat mode
 * from the chart's #PLAYER value and the key channels its notes use.
 */
#include "player/lanelayout.h"

#include "player/chart.h"

#include <QString>
#include <algorithm>

namespace modBMPlay {
namespace {

// A turntable is wider than a key, as on the controller.
constexpr float kScratchWidth = 1.5f;
// The space between the two players' sides.
constexpr float kSideGap = 0.5f;
// The channels of one player's keys 1 to 7.
constexpr std::array<int, 7> kBeatKeyChannels{11, 12, 13, 14, 15, 18, 19};
// Added to a first-player channel, this gives the same key of the second player; keyModeOf also
// subtracts it to map back.
constexpr int kSecondPlayer = channel::kFirstOtherPlayer - channel::kFirstKey;
// Key numbers: the scratch of the first player is key 8, the second player's
// keys and scratch follow it.
constexpr int kScratchKey = 8;

// The second side has its channels shifted and its key numbers raised by 8: keys 9-15 and scratch
// 16. Its scratch comes last, so the side gap falls on its key 1. kBeatKeyChannels needs keys of
// at most 7, which laneLayout's clamp ensures.
void addBeatSide(std::vector<Lane>& lanes, int keys, bool second) {
    const int channelOffset = second ? kSecondPlayer : 0;
    const int keyOffset = second ? kScratchKey : 0;
    const Lane scratch{qint8(channel::kScratch + channelOffset), kScratchKey + keyOffset, NoteLook::Scratch,
                       kScratchWidth};
    // The first player's scratch is on the left, the second player's on the right.
    if (!second) lanes.push_back(scratch);
    for (int k = 1; k <= keys; ++k) {
        lanes.push_back({qint8(kBeatKeyChannels[size_t(k - 1)] + channelOffset), k + keyOffset,
                         k % 2 == 1 ? NoteLook::WhiteKey : NoteLook::BlueKey});
        if (second && k == 1) lanes.back().gapBefore = kSideGap;
    }
    if (second) lanes.push_back(scratch);
}

void addPopnButtons(std::vector<Lane>& lanes, int buttons) {
    struct Button {
        int channel;
        NoteLook look;
    };
    static constexpr std::array<Button, 9> kNine{{{11, NoteLook::PopnWhite},
                                                  {12, NoteLook::PopnYellow},
                                                  {13, NoteLook::PopnGreen},
                                                  {14, NoteLook::PopnBlue},
                                                  {15, NoteLook::PopnRed},
                                                  {22, NoteLook::PopnBlue},
                                                  {23, NoteLook::PopnGreen},
                                                  {24, NoteLook::PopnYellow},
                                                  {25, NoteLook::PopnWhite}}};
    // Five buttons are the middle five of nine.
    const int first = (int(kNine.size()) - buttons) / 2;
    // first is (9 - buttons) / 2. Five buttons start at entry 2, giving channels 13, 14, 15, 22
    // and 23; nine start at entry 0. Key numbers always run 1 to buttons from the left.
    for (int k = 0; k < buttons; ++k) {
        const Button& b = kNine[size_t(first + k)];
        lanes.push_back({qint8(b.channel), k + 1, b.look});
    }
}

void addKeyboard(std::vector<Lane>& lanes, int keys) {
    // Within an octave from C, these semitones are the black keys.
    constexpr std::array<bool, 12> kBlack{false, true,  false, true,  false, false,
                                          true,  false, true,  false, true,  false};
    // Colours repeat every 12 keys from a C: key 2 is black, and key 13 is the next C.
    for (int k = 1; k <= keys; ++k)
        lanes.push_back({qint8(channel::kFirstKey - 1 + k), k,
                         kBlack[size_t((k - 1) % 12)] ? NoteLook::KeyboardBlack : NoteLook::KeyboardWhite});
}

std::optional<KeyMode> keyboardMode(QStringView hint) {
    static const QString kPrefix = QStringLiteral("keyboard-");
    if (!hint.startsWith(kPrefix, Qt::CaseInsensitive) || !hint.endsWith(u'k', Qt::CaseInsensitive))
        return std::nullopt;
    bool ok = false;
    // "keyboard-24k" gives the text between the prefix and the final "k", which is "24".
    // "keyboard-k" leaves nothing, which fails toInt, so no mode results.
    const int keys = hint.sliced(kPrefix.size(), hint.size() - kPrefix.size() - 1).toInt(&ok);
    if (!ok || keys < 1 || keys > kMaxKeyboardKeys) return std::nullopt;
    return KeyMode{KeyMode::Style::Keyboard, keys};
}

} // namespace

// The first lane with that key number wins; the layout is searched in order.
std::optional<int> LaneLayout::channelOfKey(int key) const {
    for (const Lane& lane : lanes)
        if (lane.key == key) return lane.channel;
    return std::nullopt;
}

LaneLayout laneLayout(KeyMode mode) {
    LaneLayout layout;
    layout.mode = mode;
    switch (mode.style) {
    case KeyMode::Style::Beat: {
        // More than 7 keys means both sides, each with half the keys: 14 gives 7 and 10 gives 5.
        // The clamp keeps each side between 1 and 7 keys.
        const bool both = mode.keys > int(kBeatKeyChannels.size());
        const int keys = std::clamp(both ? mode.keys / 2 : mode.keys, 1, int(kBeatKeyChannels.size()));
        addBeatSide(layout.lanes, keys, false);
        if (both) addBeatSide(layout.lanes, keys, true);
        break;
    }
    case KeyMode::Style::Popn:
        addPopnButtons(layout.lanes, std::clamp(mode.keys, 1, 9));
        break;
    case KeyMode::Style::Keyboard:
        addKeyboard(layout.lanes, std::clamp(mode.keys, 1, kMaxKeyboardKeys));
        break;
    }
    for (size_t i = 0; i < layout.lanes.size(); ++i)
        layout.laneByChannel[size_t(layout.lanes[i].channel)] = qint8(i);
    return layout;
}

KeyMode keyModeOfHint(QStringView modeHint) {
    struct Named {
        const char16_t* hint;
        KeyMode mode;
    };
    static constexpr std::array<Named, 6> kModes{{{u"beat-5k", kBeat5},
                                                  {u"beat-7k", kBeat7},
                                                  {u"beat-10k", kBeat10},
                                                  {u"beat-14k", kBeat14},
                                                  {u"popn-5k", kPopn5},
                                                  {u"popn-9k", kPopn9}}};
    for (const Named& named : kModes)
        if (modeHint.compare(QStringView(named.hint), Qt::CaseInsensitive) == 0) return named.mode;
    // An unmatched hint, including an empty one, becomes beat-7k unless it parses as a keyboard
    // mode.
    return keyboardMode(modeHint).value_or(kBeat7);
}

KeyMode keyModeOf(const Chart& chart) {
    if (chart.Format == ChartFormat::Popn) return kPopn9;
    // The second player's counterpart of kFreeZone does not count as a second-player key.
    const auto isSecondPlayer = [](int ch) {
        return ch >= channel::kFirstOtherPlayer && ch <= channel::kLastOtherPlayer &&
               ch != channel::kFreeZone + kSecondPlayer;
    };
    const auto isSixthOrSeventh = [](int ch) {
        const int own = ch >= channel::kFirstOtherPlayer ? ch - kSecondPlayer : ch;
        return own == kBeatKeyChannels[5] || own == kBeatKeyChannels[6];
    };
    // #PLAYER 2 is two players side by side, 3 one player on both sides.
    bool both = chart.CurrentChart.Player == 2 || chart.CurrentChart.Player == 3;
    bool seven = false;
    // Only key channels are checked. Notes on 11-15 and 18 alone give beat-7k; adding notes on the
    // second player's keys gives beat-14k.
    for (const PlayEvent& object : chart.LaneObjects) {
        if (!channel::isKey(object.channel)) continue;
        both = both || isSecondPlayer(object.channel);
        seven = seven || isSixthOrSeventh(object.channel);
    }
    return both ? (seven ? kBeat14 : kBeat10) : (seven ? kBeat7 : kBeat5);
}

} // namespace modBMPlay
