#pragma once
// Random blocks. A chart may hold alternatives: #RANDOM n opens a block, and
// inside it #IF v ... #ENDIF (with #ELSEIF v and #ELSE) gives the lines for
// each value a player could draw. The catalogue and the preview take one real
// playthrough, always the same: that of the value 1. So only the lines of the
// branch that value 1 takes are read, in every block, nested ones included;
// lines inside a block but outside every #IF are read too, as some charts never
// close their block and must keep their data.
//
// Only #RANDOM opens a block, and its number is not used. Control lines outside
// any block mean nothing and are read like any other line.

#include "chart/charttext.h"

#include <vector>

class RandomBlocks {
public:
    // True when the line (the text after its "#") is to be read. Control lines
    // are taken in here and not passed on, except #RANDOM itself when it lies
    // on a branch that is read: the readers note that the chart has random
    // blocks.
    bool take(const char* begin, const char* end, charttext::Encoding encoding) {
        // Most lines are read, and most charts have no block at all.
        if (blocks_.empty() && (begin == end || charttext::asciiUpper(*begin) != 'R')) return true;
        return control(begin, end, encoding);
    }

private:
    enum class Branch : quint8 {
        Outside, // between #IF chains: read
        Taking,  // the branch the value 1 takes: read
        Waiting, // a branch not taken, and none taken yet in this chain
        Done,    // a branch after the taken one
    };
    static bool skips(Branch branch) { return branch == Branch::Waiting || branch == Branch::Done; }

    bool control(const char* begin, const char* end, charttext::Encoding encoding);
    void enter(Branch branch);

    // One per open block, innermost last. A block takes a line of at least
    // seven bytes, so the stack stays far smaller than the chart.
    std::vector<Branch> blocks_;
    // Open blocks that are on a branch not read: a line is read when there are none.
    qsizetype skipping_ = 0;
};

// Calls line(begin, end) with the text after the "#" of every line that is
// read, as forEachCommandLine finds them, past the random blocks.
template <typename Handler>
void forEachTakenLine(QByteArrayView text, charttext::Encoding encoding, Handler&& line) {
    RandomBlocks blocks;
    charttext::forEachCommandLine(text, [&](const char* begin, const char* end) {
        if (blocks.take(begin, end, encoding)) line(begin, end);
    });
}
