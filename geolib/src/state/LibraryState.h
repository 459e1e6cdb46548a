#pragma once

#include "core/Frame.h"
#include "distance/NearestPoints.h"
#include "files/CountryFile.h"
#include "files/IndexFile.h"
#include "files/PointFile.h"
#include "map/AreaLists.h"
#include "map/BorderLines.h"
#include "map/MapRecords.h"
#include "map/Radial.h"
#include "map/RegionRecords.h"
#include "map/ZoneLists.h"
#include "zones/NamedLists.h"
#include "zones/ZoneTables.h"

#include <cstdint>

// The state the library's routines share for the life of the process: one aggregate with a
// part for each group of routines, never destroyed, so that a caller's exit handler may call the
// library. WDBUNIT resets the parts it names, in the order it names them.
namespace geo {

struct LibraryState {
    FrameState frame;
    IndexFileState indexFile;  // reset by WDBUNIT
    PointFileState geoPoints{kGeoPoints};
    PointFileState geoPoints2{kGeoPoints2};
    PointFileState localPoints{kLocalPoints};
    LocalAreaIndex localIndex;
    CountryFileState countryFile;
    CountryTables countryTables;
    CurrentMap map;  // reset by WDBUNIT
    AreaLists areaLists;  // reset by WDBUNIT
    ZoneState zones;  // reset by WDBUNIT
    FixedZoneState fixedZones;  // kept for the process
    RadialState radial;  // the radial search and its marks beside the maps
    BorderLineList borderLines;
    NearestPointStore nearest;  // GEOQ49
    NamedListState namedLists;  // kept for the process
    RegionState regions;  // reset by WDBUNIT
};

LibraryState& libraryState();

/// The first call initialises the library; later calls change nothing. Units 75 and 76 are
/// refused with a fatal error.
void WDBUNIT(std::int32_t unit);

}  // namespace geo
