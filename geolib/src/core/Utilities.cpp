/*
 * Provides the point-array copies, moves and reversals, half-away rounding and case mapping
 * declared in the header. Points are pairs of floats, so every point count is doubled to get a
 * float count. movePoints counts positions from 1, while the copy and reverse routines work from
 * plain pointers. Both case routines go through one private routine that looks each byte up in two
 * parallel tables.
 */
#include "core/Utilities.h"

#include "core/Constants.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>

namespace geo {
namespace {

// The case alphabet in code page 437: A-U, Ü, V-Z, Å, Ä, Ö and their lower-case letters.
constexpr unsigned char kUpper[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
                                    'P', 'Q', 'R', 'S', 'T', 'U', 154, 'V', 'W', 'X', 'Y', 'Z', 143, 142, 153};
// Entry for entry the partner of kUpper at the same index. convert bounds its search of either
// table by sizeof kUpper, so both tables must keep the same length.
constexpr unsigned char kLower[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o',
                                    'p', 'q', 'r', 's', 't', 'u', 129, 'v', 'w', 'x', 'y', 'z', 134, 132, 148};

// Each of the first `length` bytes that is found in the source table becomes the entry at the same
// index of the other table. Bytes found in neither table, such as digits and spaces, stay as they
// are. A null text, or a length below 1, changes nothing.
void convert(char* text, long length, bool toUpper)
{
    const unsigned char* from = toUpper ? kLower : kUpper;
    const unsigned char* to = toUpper ? kUpper : kLower;
    for (long i = 0; text && i < length; ++i) {
        const auto* end = from + sizeof kUpper;
        // The byte is compared as unsigned char so that the table entries above 127 match even
        // where char is signed.
        const auto* at = std::find(from, end, static_cast<unsigned char>(text[i]));
        if (at != end)
            text[i] = static_cast<char>(to[at - from]);
    }
}

}  // namespace

std::int32_t roundHalfAway(double value)
{
    // A NaN would make the clamp and the cast undefined, so it maps to 0.
    if (std::isnan(value))
        return 0;
    // std::round already rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    const double r = std::round(value);
    return std::int32_t(std::clamp(r, double(INT32_MIN), double(INT32_MAX)));  // never past the range
}

void copyPointsForward(const float* source, float* target, std::int32_t count)
{
    // memmove allows source and target to overlap. Three points move 6 floats, and a count of zero
    // or below copies nothing.
    if (count > 0)
        std::memmove(target, source, std::size_t(count) * 2 * sizeof(float));
}

void copyPointsBackward(const float* source, float* target, std::int32_t count)
{
    // Target point i takes source point count-1-i, so 3 points come out in the order 3, 2, 1. A
    // target that overlaps the source would be read after being written.
    for (std::int32_t i = 0; i < count; ++i) {
        target[2 * i] = source[2 * (count - 1 - i)];
        target[2 * i + 1] = source[2 * (count - 1 - i) + 1];
    }
}

void reversePoints(float* points, std::int32_t count)
{
    // Swaps pairs up to the middle. With count 5, i runs over 0 and 1, and the middle point stays.
    for (std::int32_t i = 0; i < count / 2; ++i) {
        std::swap(points[2 * i], points[2 * (count - 1 - i)]);
        std::swap(points[2 * i + 1], points[2 * (count - 1 - i) + 1]);
    }
}

void movePoints(std::int16_t shift, std::int16_t first, float* points, std::int16_t& last)
{
    if (shift == 0)
        return;
    // The array starts at point 1: points that would come from or land before it are left out.
    const int from = std::max({int(first), 1, 1 - shift});
    // When the drop removes every point, this is 0 or less and nothing moves, but last is still
    // shifted.
    const int moved = last - from + 1;
    if (moved > 0)
        std::memmove(points + 2 * (from - 1 + shift), points + 2 * (from - 1), std::size_t(moved) * 2 * sizeof(float));
    last = std::int16_t(last + shift);
}

void upperCase437(char* text, long length)
{
    convert(text, length, true);
}

void lowerCase437(char* text, long length)
{
    convert(text, length, false);
}


}  // namespace geo
