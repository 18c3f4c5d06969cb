#pragma once

// The selection's numbers as fields to type into: every number of one
// statement, or for several the offset to move them all by.
#include <string>
#include <vector>

#include "tools/edit/statement.h"

namespace edit {

struct Field {
    std::string name;  // "x", "y2", "range", "move x"
    std::string text;  // as typed
};

std::vector<Field> FieldsOf(const Statement& s);
// For several statements: the offset to move them by, 0 0 to start with.
std::vector<Field> OffsetFields();

// The statement with the fields' values; false with the reason when a field
// holds no number.
bool WithFields(const Statement& s, const std::vector<Field>& fields, Statement* out,
                std::string* why);
bool OffsetOf(const std::vector<Field>& fields, Vec* by, std::string* why);

}  // namespace edit
