#include "framework/ui/list/ListTextSort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace mv {

namespace {

// What sets apart texts whose eight bytes at the depth being read are the same
// (zero-padded): Null below every text, then the texts that end within these
// bytes, the shorter first, then those that go on and are read further.
constexpr unsigned NullTail = 0;
constexpr unsigned GoesOn = 10;
constexpr unsigned HighestTail = 15;

// One key at the depth being read. Descending, chunk and tail are inverted, so
// that every run is sorted ascending alike.
struct Piece {
    std::uint64_t chunk;
    unsigned tail;
    int position;
};

bool before(const Piece& a, const Piece& b)
{
    return a.chunk != b.chunk ? a.chunk < b.chunk : a.tail < b.tail;
}

bool tied(const Piece& a, const Piece& b)
{
    return a.chunk == b.chunk && a.tail == b.tail;
}

// A run of pieces that tie on the bytes read so far, every text in it going on
// past them.
struct Run {
    std::size_t begin;
    std::size_t end;
    std::size_t depth;
};

// Eight bytes from `from` on as a big-endian number, zero-padded, whose order is the bytes' order.
std::uint64_t chunkAt(std::string_view text, std::size_t from)
{
    const std::size_t left = text.size() - from;
    if (left >= 8 && std::endian::native == std::endian::little) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, text.data() + from, 8);
        return __builtin_bswap64(chunk);
    }
    std::uint64_t chunk = 0;
    for (std::size_t i = 0; i < 8; ++i)
        chunk = (chunk << 8) | (i < left ? static_cast<unsigned char>(text[from + i]) : 0u);
    return chunk;
}

unsigned tailAt(std::size_t size, std::size_t from)
{
    const std::size_t left = size - from;
    return left > 8 ? GoesOn : static_cast<unsigned>(left) + 1;
}

Piece inverted(Piece piece, bool descending)
{
    if (descending) {
        piece.chunk = ~piece.chunk;
        piece.tail = HighestTail - piece.tail;
    }
    return piece;
}

// The first eight bytes are in the key.
Piece firstPiece(const ListSortKey& key, int position, bool descending)
{
    if (!key.isText())
        return inverted({ 0, NullTail, position }, descending);
    return inverted({ key.inlinePrefix(), tailAt(key.text().size(), 0), position }, descending);
}

// Reading a text's bytes is what takes the time: they lie all over memory, and
// which text comes next is known, so its bytes are asked for a few texts ahead.
void readDepth(
    std::vector<Piece>& pieces, const Run& run, const std::vector<ListSortKey>& keys, bool descending)
{
    constexpr std::size_t Ahead = 16;
    const std::size_t from = run.depth * 8;
    for (std::size_t at = run.begin; at < run.end; ++at) {
        if (at + 2 * Ahead < run.end)
            __builtin_prefetch(&keys[static_cast<std::size_t>(pieces[at + 2 * Ahead].position)]);
        if (at + Ahead < run.end)
            __builtin_prefetch(
                keys[static_cast<std::size_t>(pieces[at + Ahead].position)].text().data() + from);
        const int position = pieces[at].position;
        const std::string_view text = keys[static_cast<std::size_t>(position)].text();
        pieces[at] = inverted({ chunkAt(text, from), tailAt(text.size(), from), position }, descending);
    }
}

// How many bytes the two texts start with alike.
std::size_t commonLength(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    if (std::memcmp(a.data(), b.data(), common) == 0)
        return common;
    return static_cast<std::size_t>(
        std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin()).first
        - a.begin());
}

// The depth from which the texts of a run that ties at `depth` may first differ:
// names entered many times would otherwise be read eight bytes at a time to
// their ends. Every text of the run goes on past `depth`.
std::size_t sharedDepth(
    const std::vector<Piece>& pieces, const Run& run, const std::vector<ListSortKey>& keys)
{
    const std::size_t from = (run.depth + 1) * 8;
    const std::string_view first
        = keys[static_cast<std::size_t>(pieces[run.begin].position)].text().substr(from);
    std::size_t shared = first.size();
    for (std::size_t at = run.begin + 1; at < run.end && shared >= 8; ++at) {
        if (at + 1 < run.end)
            __builtin_prefetch(keys[static_cast<std::size_t>(pieces[at + 1].position)].text().data() + from);
        const std::string_view text = keys[static_cast<std::size_t>(pieces[at].position)].text().substr(from);
        shared = commonLength(first.substr(0, shared), text);
    }
    return run.depth + 1 + shared / 8;
}

constexpr int Digits = 9;
constexpr int Buckets = 256;

// The tail, then the chunk's bytes from the lowest: least significant first.
unsigned digit(const Piece& piece, int which)
{
    return which == 0 ? piece.tail : static_cast<unsigned>(piece.chunk >> (8 * (which - 1))) & 0xffu;
}

// Bytes of texts are often the same one after another, and one count taking
// every piece would wait for its own last increment each time: four counts
// take turns.
std::array<std::uint32_t, Buckets> countDigits(const Piece* pieces, std::size_t size, int which)
{
    std::array<std::array<std::uint32_t, Buckets>, 4> counts {};
    std::size_t at = 0;
    for (; at + 4 <= size; at += 4)
        for (std::size_t turn = 0; turn < 4; ++turn)
            ++counts[turn][digit(pieces[at + turn], which)];
    for (; at < size; ++at)
        ++counts[0][digit(pieces[at], which)];
    for (int bucket = 0; bucket < Buckets; ++bucket)
        counts[0][bucket] += counts[1][bucket] + counts[2][bucket] + counts[3][bucket];
    return counts[0];
}

// A stable radix sort, a byte per pass; only the bytes that differ somewhere
// are counted and sorted by (the first bytes of names are much alike).
void radixSort(Piece* begin, Piece* end, Piece* scratch)
{
    const std::size_t size = static_cast<std::size_t>(end - begin);
    std::uint64_t differing = 0;
    bool tailsDiffer = false;
    for (const Piece* piece = begin; piece != end; ++piece) {
        differing |= piece->chunk ^ begin->chunk;
        tailsDiffer |= piece->tail != begin->tail;
    }
    std::array<int, Digits> passes {};
    int passCount = 0;
    if (tailsDiffer)
        passes[passCount++] = 0;
    for (int which = 1; which < Digits; ++which)
        if ((differing >> (8 * (which - 1))) & 0xffu)
            passes[passCount++] = which;
    Piece* from = begin;
    Piece* to = scratch;
    for (int pass = 0; pass < passCount; ++pass) {
        const int which = passes[pass];
        std::array<std::uint32_t, Buckets> count = countDigits(from, size, which);
        std::uint32_t start = 0;
        for (std::uint32_t& bucket : count)
            start += std::exchange(bucket, start);
        for (const Piece* piece = from; piece != from + size; ++piece)
            to[count[digit(*piece, which)]++] = *piece;
        std::swap(from, to);
    }
    if (from != begin)
        std::copy(from, from + size, begin);
}

// Below this many pieces a radix sort's counting costs more than it saves.
constexpr std::size_t SmallRun = 256;

// Sorts stably: the pieces of a run stand in the order of their positions (every
// sort before left ties in that order), so ties ordered by position keep it.
void sortPieces(Piece* begin, Piece* end, Piece* scratch)
{
    if (static_cast<std::size_t>(end - begin) > SmallRun) {
        radixSort(begin, end, scratch);
        return;
    }
    std::sort(begin, end, [](const Piece& a, const Piece& b) {
        return before(a, b) || (tied(a, b) && a.position < b.position);
    });
}

bool allTied(const std::vector<Piece>& pieces, const Run& run)
{
    const Piece& first = pieces[run.begin];
    return std::all_of(pieces.begin() + static_cast<std::ptrdiff_t>(run.begin),
        pieces.begin() + static_cast<std::ptrdiff_t>(run.end),
        [&first](const Piece& piece) { return tied(piece, first); });
}

// The runs of a sorted run whose pieces tie and go on, to be read further.
void addTiedRuns(const std::vector<Piece>& pieces, const Run& run, unsigned goesOn, std::vector<Run>& runs)
{
    for (std::size_t begin = run.begin; begin < run.end;) {
        std::size_t end = begin + 1;
        while (end < run.end && tied(pieces[end], pieces[begin]))
            ++end;
        if (end - begin > 1 && pieces[begin].tail == goesOn)
            runs.push_back({ begin, end, run.depth + 1 });
        begin = end;
    }
}

} // namespace

std::vector<int> textSortedPositions(const std::vector<ListSortKey>& keys, bool descending)
{
    if (!std::all_of(
            keys.begin(), keys.end(), [](const ListSortKey& key) { return key.isNull() || key.isText(); }))
        return {};
    std::vector<Piece> pieces;
    pieces.reserve(keys.size());
    for (const ListSortKey& key : keys)
        pieces.push_back(firstPiece(key, static_cast<int>(pieces.size()), descending));
    std::vector<Piece> scratch(keys.size());
    const unsigned goesOn = descending ? HighestTail - GoesOn : GoesOn;
    std::vector<Run> runs;
    if (pieces.size() > 1)
        runs.push_back({ 0, pieces.size(), 0 });
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        if (run.depth > 0)
            readDepth(pieces, run, keys, descending);
        if (!allTied(pieces, run)) {
            sortPieces(pieces.data() + run.begin, pieces.data() + run.end, scratch.data() + run.begin);
            addTiedRuns(pieces, run, goesOn, runs);
        } else if (pieces[run.begin].tail == goesOn) {
            runs.push_back({ run.begin, run.end, sharedDepth(pieces, run, keys) });
        }
    }
    std::vector<int> positions;
    positions.reserve(pieces.size());
    for (const Piece& piece : pieces)
        positions.push_back(piece.position);
    return positions;
}

} // namespace mv
