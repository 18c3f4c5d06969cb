/*
 * Turns the builder's line list into a table indexed by built line, then answers lookups from it.
 */
#include "tools/check/source_places.h"

#include <sstream>

SourcePlaces SourcePlaces::Read(std::istream& in) {
    SourcePlaces read;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        SourcePlace place;
        if (!(words >> place.where.line >> place.where.column >> place.keyword) ||
            place.where.line < 1 || place.where.column < 1) {
            place = SourcePlace{};
        }
        read.places.push_back(place);
    }
    return read;
}

SourcePlace SourcePlaces::Of(TextPos built) const {
    const std::size_t record = static_cast<std::size_t>(built.line - 1);
    return built.line > 0 && record < places.size() ? places[record] : SourcePlace{};
}
