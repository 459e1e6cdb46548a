/*
 * BinaryFile holds a C FILE handle opened by path through openRegularFile, and reads byte ranges
 * either at an offset or by 1-based fixed-size record, reporting any failed seek or short read as
 * false. ByteReader decodes a byte vector from a cursor that each call moves past the bytes it
 * used, building little-endian integers, floats and fixed-length text. Reads go through readNext
 * after positioning, so readAt and readRecords share the same short-read handling.
 */
#include "files/BinaryFile.h"

#include "core/Settings.h"

#include <bit>
#include <cassert>
#include <climits>

namespace geo {

BinaryFile::~BinaryFile()
{
    close();
}

bool BinaryFile::open(const std::string& path)
{
    // Any file already open is closed first, so reopening does not leak the earlier handle.
    close();
    m_file = openRegularFile(path);
    return m_file != nullptr;
}

void BinaryFile::close()
{
    if (m_file)
        std::fclose(m_file);
    // The handle is cleared so a second close, and the destructor after close, do nothing.
    m_file = nullptr;
}

bool BinaryFile::readAt(std::int64_t offset, std::size_t size, std::vector<unsigned char>& out)
{
    // The offset plus size must fit in long for fseek; with a 32-bit long, an offset of LONG_MAX -
    // 100 with size 200 is refused.
    if (!m_file || offset < 0 || offset > std::int64_t(LONG_MAX) - std::int64_t(size))
        return false;
    if (std::fseek(m_file, long(offset), SEEK_SET) != 0)
        return false;
    return readNext(size, out);
}

bool BinaryFile::readRecords(std::int64_t record, std::size_t recordSize, std::size_t size,
                             std::vector<unsigned char>& out)
{
    // Records are numbered from 1: record 3 of 512-byte records starts at byte 1024, and record 0
    // or below returns false.
    return record >= 1 && readAt((record - 1) * std::int64_t(recordSize), size, out);
}

bool BinaryFile::readNext(std::size_t size, std::vector<unsigned char>& out)
{
    // out is resized before the read, so after a short read it has the requested size but only
    // partly filled contents, and false is returned.
    out.resize(size);
    return m_file && std::fread(out.data(), 1, size, m_file) == size;
}

void BinaryFile::rewind()
{
    if (m_file)
        std::rewind(m_file);
}

std::uint32_t ByteReader::unsignedBytes(std::size_t count)
{
    // The bounds check is an assert, so it is active only in builds with assertions enabled.
    assert(m_at + count <= m_bytes.size());
    std::uint32_t v = 0;
    // Byte i is shifted left by 8 * i, so the bytes 0x01, 0x02 give 0x0201.
    for (std::size_t i = 0; i < count; ++i)
        v |= std::uint32_t(m_bytes[m_at + i]) << (8 * i);
    m_at += count;
    return v;
}

std::int16_t ByteReader::int16()
{
    // The low 16 bits are taken as signed, so bytes 0xFF, 0xFF give -1.
    return std::int16_t(std::uint16_t(unsignedBytes(2)));
}

std::int32_t ByteReader::int32()
{
    return std::int32_t(unsignedBytes(4));
}

float ByteReader::real32()
{
    // The four bytes' bits are taken as a float as they are, with no numeric conversion.
    return std::bit_cast<float>(unsignedBytes(4));
}

std::string ByteReader::text(std::size_t length)
{
    assert(m_at + length <= m_bytes.size());
    // Exactly length bytes are copied, including any trailing padding or zero bytes.
    std::string s(m_bytes.begin() + std::ptrdiff_t(m_at), m_bytes.begin() + std::ptrdiff_t(m_at + length));
    m_at += length;
    return s;
}

}  // namespace geo
