/*
 * Turns a statement's numbers into named text fields and reads the typed text back into a
 * statement. The fields carry no link to the numbers they came from, so writing and reading must
 * go through them in the same order: x and y of each point, then the range or the scale.
 */
#include "tools/edit/values.h"

#include <cmath>
#include <cstdlib>

namespace edit {

namespace {

// Spaces around the number are accepted, but empty text, "12 x" and "1e999" (infinite) are
// refused. *v is written even then.
bool Number(const Field& f, double* v, std::string* why) {
    const char* start = f.text.c_str();
    char* end = nullptr;
    *v = std::strtod(start, &end);
    while (end != nullptr && *end == ' ') {
        ++end;
    }
    if (end == start || end == nullptr || *end != '\0' || !std::isfinite(*v)) {
        *why = f.name + ": \"" + f.text + "\" is not a number";
        return false;
    }
    return true;
}

}  // namespace

std::vector<Field> FieldsOf(const Statement& s) {
    std::vector<Field> fields;
    const bool numbered = s.kind == Kind::Ground || IsRectangle(s.kind);
    for (std::size_t k = 0; k < s.points.size(); ++k) {
        const std::string n = numbered ? std::to_string(k + 1) : "";
        const char* x = s.kind == Kind::Gravity ? "gx" : "x";
        const char* y = s.kind == Kind::Gravity ? "gy" : "y";
        fields.push_back({x + n, FormatNumber(s.points[k].x)});
        fields.push_back({y + n, FormatNumber(s.points[k].y)});
    }
    if (s.kind == Kind::Rotater) {
        fields.push_back({"range", FormatNumber(s.range)});
    }
    if (s.kind == Kind::Prop) {
        fields.push_back({"scale", FormatNumber(s.scale)});
    }
    return fields;
}

std::vector<Field> OffsetFields() {
    return {{"move x", "0"}, {"move y", "0"}};
}

bool WithFields(const Statement& s, const std::vector<Field>& fields, Statement* out,
                std::string* why) {
    const std::vector<Field> before = FieldsOf(s);
    if (fields.size() != before.size()) {
        *why = "the fields are not the statement's";
        return false;
    }
    // The values go into a copy, so *out is untouched when a later field is refused.
    Statement next = s;
    std::size_t f = 0;
    for (Vec& p : next.points) {
        if (!Number(fields[f++], &p.x, why) || !Number(fields[f++], &p.y, why)) {
            return false;
        }
    }
    if (s.kind == Kind::Rotater && !Number(fields[f++], &next.range, why)) {
        return false;
    }
    if (s.kind == Kind::Prop) {
        if (!Number(fields[f], &next.scale, why)) {
            return false;
        }
        // Compares text, not value: a statement without a scale of its own gains one only if the
        // field was edited.
        next.hasScale = s.hasScale || fields[f].text != before[f].text;
    }
    *out = next;
    return true;
}

// On false, `by` may already hold a new x and must not be used.
bool OffsetOf(const std::vector<Field>& fields, Vec* by, std::string* why) {
    return fields.size() == 2 && Number(fields[0], &by->x, why) && Number(fields[1], &by->y, why);
}

}  // namespace edit
