#include "tools/edit/statement.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace edit {

namespace {

struct KindEntry {
    Kind kind;
    const char* name;
};

constexpr KindEntry kKinds[] = {
    {Kind::Spawn, "spawn"},     {Kind::Goal, "goal"},       {Kind::Bounds, "bounds"},
    {Kind::Friend, "friend"},   {Kind::Ground, "ground"},   {Kind::Box, "box"},
    {Kind::Frame, "frame"},     {Kind::Spike, "spike"},     {Kind::Cloud, "cloud"},
    {Kind::Rotater, "rotater"}, {Kind::Gravity, "gravity"}, {Kind::Prop, "prop"},
    {Kind::NoDecor, "nodecor"},
};

bool Number(const std::string& word, double* out) {
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    *out = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && std::isfinite(*out);
}

// Reads `count` numbers from words[first...] into values.
bool Numbers(const std::vector<std::string>& words, std::size_t first, std::size_t count,
             std::vector<double>* values, std::string* error) {
    if (words.size() < first + count) {
        *error = "'" + words[0] + "' needs " + std::to_string(count) + " numbers";
        return false;
    }
    for (std::size_t i = first; i < first + count; ++i) {
        double v = 0.0;
        if (!Number(words[i], &v)) {
            *error = "'" + words[i] + "' is not a number";
            return false;
        }
        values->push_back(v);
    }
    return true;
}

}  // namespace

const char* KindName(Kind kind) {
    for (const KindEntry& e : kKinds) {
        if (e.kind == kind) {
            return e.name;
        }
    }
    return "?";
}

bool IsSingle(Kind kind) {
    return kind == Kind::Spawn || kind == Kind::Goal || kind == Kind::Bounds ||
           kind == Kind::Gravity || kind == Kind::NoDecor;
}

bool IsRectangle(Kind kind) {
    return kind == Kind::Bounds || kind == Kind::Box || kind == Kind::Frame;
}

bool ParseStatement(const std::string& text, Statement* out, std::string* error) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    if (words.empty()) {
        *error = "empty statement";
        return false;
    }
    Statement s;
    bool known = false;
    for (const KindEntry& e : kKinds) {
        if (words[0] == e.name) {
            s.kind = e.kind;
            known = true;
        }
    }
    if (!known) {
        *error = "unknown statement '" + words[0] + "'";
        return false;
    }
    std::vector<double> v;
    switch (s.kind) {
        case Kind::NoDecor:
            break;
        case Kind::Ground:
            for (std::size_t i = 1; i < words.size(); ++i) {
                const std::size_t comma = words[i].find(',');
                Vec p;
                if (comma == std::string::npos || !Number(words[i].substr(0, comma), &p.x) ||
                    !Number(words[i].substr(comma + 1), &p.y)) {
                    *error = "'" + words[i] + "' is not a corner X,Y";
                    return false;
                }
                s.points.push_back(p);
            }
            if (s.points.size() < 3) {
                *error = "a ground outline needs three corners";
                return false;
            }
            break;
        case Kind::Bounds:
        case Kind::Box:
        case Kind::Frame:
            if (!Numbers(words, 1, 4, &v, error)) {
                return false;
            }
            s.points = {{v[0], v[1]}, {v[2], v[3]}};
            break;
        case Kind::Rotater:
            if (!Numbers(words, 1, 3, &v, error)) {
                return false;
            }
            s.points = {{v[0], v[1]}};
            s.range = v[2];
            break;
        case Kind::Prop:
            if (words.size() < 2) {
                *error = "'prop' needs a picture name";
                return false;
            }
            s.name = words[1];
            if (!Numbers(words, 2, 2, &v, error)) {
                return false;
            }
            s.points = {{v[0], v[1]}};
            if (words.size() > 4) {
                if (!Numbers(words, 4, 1, &v, error)) {
                    return false;
                }
                s.scale = v[2];
                s.hasScale = true;
            }
            break;
        default:  // a place or a vector: two numbers
            if (!Numbers(words, 1, 2, &v, error)) {
                return false;
            }
            s.points = {{v[0], v[1]}};
            break;
    }
    *out = s;
    return true;
}

std::string FormatNumber(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    std::string s = text;
    while (!s.empty() && s.back() == '0') {
        s.pop_back();
    }
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
    }
    return s == "-0" || s.empty() ? "0" : s;
}

std::string FormatStatement(const Statement& s) {
    std::string out = KindName(s.kind);
    const auto add = [&out](double v) { out += " " + FormatNumber(v); };
    if (s.kind == Kind::Ground) {
        for (const Vec& p : s.points) {
            out += " " + FormatNumber(p.x) + "," + FormatNumber(p.y);
        }
        return out;
    }
    if (s.kind == Kind::Prop) {
        out += " " + s.name;
    }
    for (const Vec& p : s.points) {
        add(p.x);
        add(p.y);
    }
    if (s.kind == Kind::Rotater) {
        add(s.range);
    }
    if (s.kind == Kind::Prop && s.hasScale) {
        add(s.scale);
    }
    return out;
}

}  // namespace edit
