#pragma once

// Where each record of a built level came from in the level source the
// designer edits, as the level builder's --lines file gives it: one line per
// record, "LINE COLUMN KEYWORD" of its statement ("15 1 friend"), or "0" for a
// record the builder adds on its own (the backdrop, the far scenery).

#include <istream>
#include <string>
#include <vector>

#include "level/level_file.h"

struct SourcePlace {
    TextPos where;        // line 0: no statement of the source
    std::string keyword;  // the statement's keyword: "friend", "box", ...
};

class SourcePlaces {
  public:
    // A line that does not read gives no place: its record is the builder's own.
    static SourcePlaces Read(std::istream& in);
    // The statement the record at `built` (its keyword's place in the built
    // level) came from; line 0 when none.
    SourcePlace Of(TextPos built) const;

  private:
    std::vector<SourcePlace> places;  // by the built record's line, from 1
};
