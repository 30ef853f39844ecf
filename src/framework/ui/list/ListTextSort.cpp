#include "framework/ui/list/ListTextSort.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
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
    std::vector<Piece>& pieces, const Run& run, const std::vector<std::string_view>& texts, bool descending)
{
    constexpr std::size_t Ahead = 8;
    const std::size_t from = run.depth * 8;
    for (std::size_t at = run.begin; at < run.end; ++at) {
        if (at + Ahead < run.end)
            __builtin_prefetch(texts[static_cast<std::size_t>(pieces[at + Ahead].position)].data() + from);
        const int position = pieces[at].position;
        const std::string_view text = texts[static_cast<std::size_t>(position)];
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
    const std::vector<Piece>& pieces, const Run& run, const std::vector<std::string_view>& texts)
{
    const std::size_t from = (run.depth + 1) * 8;
    const std::string_view first = texts[static_cast<std::size_t>(pieces[run.begin].position)].substr(from);
    std::size_t shared = first.size();
    for (std::size_t at = run.begin + 1; at < run.end && shared >= 8; ++at) {
        if (at + 1 < run.end)
            __builtin_prefetch(texts[static_cast<std::size_t>(pieces[at + 1].position)].data() + from);
        const std::string_view text = texts[static_cast<std::size_t>(pieces[at].position)].substr(from);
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

// A stable radix sort, a byte per pass; a pass whose byte is the same in every
// piece would move nothing and is left out.
void radixSort(Piece* begin, Piece* end, Piece* scratch)
{
    const std::size_t size = static_cast<std::size_t>(end - begin);
    std::array<std::array<std::uint32_t, Buckets>, Digits> counts {};
    for (const Piece* piece = begin; piece != end; ++piece)
        for (int which = 0; which < Digits; ++which)
            ++counts[which][digit(*piece, which)];
    Piece* from = begin;
    Piece* to = scratch;
    for (int which = 0; which < Digits; ++which) {
        std::array<std::uint32_t, Buckets>& count = counts[which];
        if (count[digit(*begin, which)] == size)
            continue;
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

constexpr std::size_t SmallRun = 16;
constexpr std::size_t MiddleRun = 256;

void sortPieces(Piece* begin, Piece* end, Piece* scratch)
{
    const std::size_t size = static_cast<std::size_t>(end - begin);
    if (size <= SmallRun) {
        for (Piece* next = begin + 1; next < end; ++next) {
            const Piece piece = *next;
            Piece* at = next;
            for (; at != begin && before(piece, at[-1]); --at)
                *at = at[-1];
            *at = piece;
        }
    } else if (size <= MiddleRun) {
        std::stable_sort(begin, end, before);
    } else {
        radixSort(begin, end, scratch);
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
    std::vector<std::string_view> texts;
    texts.reserve(keys.size());
    for (const ListSortKey& key : keys) {
        pieces.push_back(firstPiece(key, static_cast<int>(texts.size()), descending));
        texts.push_back(key.text());
    }
    std::vector<Piece> scratch(keys.size());
    const unsigned goesOn = descending ? HighestTail - GoesOn : GoesOn;
    std::vector<Run> runs;
    if (pieces.size() > 1)
        runs.push_back({ 0, pieces.size(), 0 });
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        if (run.depth > 0)
            readDepth(pieces, run, texts, descending);
        const Piece& first = pieces[run.begin];
        if (std::all_of(pieces.begin() + static_cast<std::ptrdiff_t>(run.begin),
                pieces.begin() + static_cast<std::ptrdiff_t>(run.end),
                [&first](const Piece& piece) { return tied(piece, first); })) {
            if (first.tail == goesOn)
                runs.push_back({ run.begin, run.end, sharedDepth(pieces, run, texts) });
            continue;
        }
        sortPieces(pieces.data() + run.begin, pieces.data() + run.end, scratch.data() + run.begin);
        for (std::size_t begin = run.begin; begin < run.end;) {
            std::size_t end = begin + 1;
            while (end < run.end && tied(pieces[end], pieces[begin]))
                ++end;
            if (end - begin > 1 && pieces[begin].tail == goesOn)
                runs.push_back({ begin, end, run.depth + 1 });
            begin = end;
        }
    }
    std::vector<int> positions;
    positions.reserve(pieces.size());
    for (const Piece& piece : pieces)
        positions.push_back(piece.position);
    return positions;
}

} // namespace mv
