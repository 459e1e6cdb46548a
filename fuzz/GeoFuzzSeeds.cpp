// Writes the seeds of the library's fuzz targets into the corpus folder given as the argument:
// the valid map's files, the damaged point files and the calls that once crashed or hung.
#include "EntryCalls.h"
#include "GeoFuzzMap.h"
#include "geolib/tools/MapFileBuilder.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using geofuzz::Call;

// Creates any missing parent folders, so each target's corpus subfolder need not exist beforehand.
void write(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// One call of entry_point_fuzz and its arguments.
class Calls {
public:
    // Writes one byte. The fuzzer takes each call byte modulo kCallCount, so an enum value below
    // Count maps back to the same call.
    Calls& call(Call c)
    {
        m_bytes += char(c);
        return *this;
    }
    // Low byte first, matching how the fuzzer reads counts: for example, 300 becomes 0x2c then
    // 0x01, and -1 becomes 0xff twice.
    Calls& i16(std::int16_t v)
    {
        m_bytes += char(v & 0xff);
        m_bytes += char((v >> 8) & 0xff);
        return *this;
    }
    // Four bytes per real, taken from its bit pattern low byte first, the same order the fuzzer
    // reassembles.
    Calls& reals(std::initializer_list<float> values)
    {
        for (float v : values)
            for (int i = 0; i < 4; ++i)
                m_bytes += char((std::bit_cast<std::uint32_t>(v) >> (8 * i)) & 0xff);
        return *this;
    }
    // Appended raw, with no length or terminator. The reader takes a fixed number of bytes, so the
    // text must have exactly that length.
    Calls& text(const std::string& t)
    {
        m_bytes += t;
        return *this;
    }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

}  // namespace

int main(int argc, char** argv)
{
    // Exit code 2 for a wrong argument count, before anything is written.
    if (argc != 2) {
        std::fputs("usage: geo_fuzz_seeds <corpus folder>\n", stderr);
        return 2;
    }
    const fs::path corpus = argv[1];
    // Same bytes the fuzz targets load as their valid map, so the seeds start from files the
    // library accepts.
    const auto& files = geofuzz::mapFiles();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    const fs::path points = corpus / "point_file_fuzz";
    // at() throws if the map builder did not produce the named file.
    write(points / "islands.bin", files.at("GEOPNT1.BIN"));
    write(points / "zones.bin", files.at("GEOPNT12.BIN"));
    write(points / "local.bin", files.at("LCLPNT1.BIN"));
    write(points / "latitude_minus_1e9.bin", geofuzz::damagedPointFile(-1e9f, false));
    write(points / "longitude_1e30.bin", geofuzz::damagedPointFile(1e30f, true));
    write(points / "nan_point.bin", geofuzz::damagedPointFile(nan, false));

    write(corpus / "index_file_fuzz" / "islands.bin", files.at("GEOIDX1.BIN"));
    write(corpus / "index_file_fuzz" / "local.bin", files.at("LCLIDX1.BIN"));
    // A coordination area among the islands whose value lies far below 0.
    auto coordination = mapfiles::lineEntry("CND", 'D', mapfiles::squareLine(4001, {0.15f, 0.15f}, 0.01f, 2));
    mapfiles::setDataReal(coordination, 3, -1e10f);
    mapfiles::setDataReal(coordination, 4, 100);
    // The extra index entry is appended after the valid islands index, so the file holds every
    // valid entry followed by the coordination area.
    write(corpus / "index_file_fuzz" / "coordination_minus_1e10.bin",
          files.at("GEOIDX1.BIN") + mapfiles::indexFile({coordination}));
    write(corpus / "country_file_fuzz" / "countries.bin", files.at("GEOCCD3.BIN"));

    const fs::path entries = corpus / "entry_point_fuzz";
    const float w = geofuzz::kIslandsWindow[0], s = geofuzz::kIslandsWindow[1], e = geofuzz::kIslandsWindow[2],
                n = geofuzz::kIslandsWindow[3];
    // A window whose west edge lies at 1e10 while the other edges stay on the islands.
    write(entries / "map_west_1e10.bin", Calls().call(Call::Map).i16(2).reals({1e10f, s, e, n}).i16(0).bytes());
    write(entries / "flat_distance_far_latitude.bin",
          Calls().call(Call::FlatDistance).reals({0, -3.8e7f, 0.1f, -3.8e7f}).bytes());
    write(entries / "thin_nan_point.bin",
          Calls().call(Call::Thin).reals({5}).i16(5).i16(4).reals({0.1f, 0.1f, nan, nan, 0.2f, 0.2f, 0.3f, 0.3f}).bytes());
    // Shift -1 on points 1 to 3 puts the first target at 0. The fuzzer only checks upper bounds,
    // so this reaches GEOMV8.
    write(entries / "move_before_first.bin", Calls().call(Call::Move).i16(-1).i16(1).i16(3).bytes());
    // A tolerance far beyond the target's cut, asking for more points than the line holds.
    write(entries / "thin_huge_tolerance.bin",
          Calls()
              .call(Call::Thin).reals({1e30f}).i16(64).i16(4)
              .reals({0.1f, 0.1f, 0.2f, 0.1f, 0.2f, 0.2f, 0.1f, 0.2f})
              .bytes());
    // Every call once with ordinary values.
    const std::initializer_list<float> square{0.1f, 0.1f, 0.2f, 0.1f, 0.2f, 0.2f, 0.1f, 0.2f, 0.1f, 0.1f};
    // Byte counts follow each reader exactly. The coordinate text is 16 characters plus 64 blanks,
    // making 80. The ten reals of square are 5 points, matching the counts of 5. The packed-reals
    // call reads 16 reals and then 48 characters whatever its count, so after the 2 reals, 14 × 4
    // blanks fill the remaining reals and 48 more blanks fill the packed text.
    write(entries / "ordinary.bin",
          Calls()
              .call(Call::Map).i16(2).reals({w, s, e, n}).i16(0)
              .call(Call::Map).i16(1).reals({0.15f, 0.15f, 0, 0}).i16(300)
              .call(Call::FlatDistance).reals({0.1f, 0.2f, 0.3f, 0.4f})
              .call(Call::Distances).reals({0.1f, 0.2f, 0.3f, 0.4f})
              .call(Call::Thin).reals({5}).i16(3).i16(5).reals(square)
              .call(Call::Move).i16(2).i16(1).i16(3)
              .call(Call::Arrays).i16(2).i16(5).reals(square)
              .call(Call::Lines).i16(1).reals({50}).i16(8).reals({0.1f, 0.2f, 0.3f, 0.4f})
              .call(Call::Figures).reals({0.1f, 0.2f, 100, 0}).i16(12)
              .call(Call::Outlines).reals({0.12f, 0.12f, 0.18f, 0.18f}).i16(5).reals(square)
              .call(Call::CoordText).text("010W2030 50N1020" + std::string(64, ' '))
              .call(Call::PackedReals).i16(1).i16(2).reals({0.01f, 0.02f}).text(std::string(14 * 4 + 48, ' '))
              .bytes());
    // Zero after every seed is written; a failed write is not reported.
    return 0;
}
