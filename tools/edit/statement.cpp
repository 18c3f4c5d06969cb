/*
 * Turns the words of one source line into a Statement and back into text. A single table gives
 * each kind its keyword and shape; the shape supplies both the wording of the refusals and, for
 * kinds of fixed length, the number of arguments. ParseStatement splits the text into words with
 * their columns, finds the table row, then reads the arguments through a StatementReader, which
 * records the first problem and stops there. FormatStatement writes the same order of words that
 * ParseStatement reads.
 */
#include "tools/edit/statement.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace edit {

namespace {

// The sources' table (tools/levelbuild/statements.txt), which the builder
// reads; the editor's tests hold this copy to it.
struct KindEntry {
    Kind kind;
    const char* name;
    const char* shape;
};

// Rows are found by search, so their order is free, but a kind without a row cannot be parsed and
// is named "?".
constexpr KindEntry kKinds[] = {
    {Kind::Spawn, "spawn", "X Y"},
    {Kind::Goal, "goal", "X Y"},
    {Kind::Bounds, "bounds", "X1 Y1 X2 Y2"},
    {Kind::Friend, "friend", "X Y"},
    {Kind::Ground, "ground", "X,Y X,Y X,Y ..."},
    {Kind::Box, "box", "X1 Y1 X2 Y2"},
    {Kind::Frame, "frame", "X1 Y1 X2 Y2"},
    {Kind::Obstacle, "spike", "X Y"},
    {Kind::Cloud, "cloud", "X Y"},
    {Kind::Rotater, "rotater", "X Y RANGE"},
    {Kind::Gravity, "gravity", "GX GY"},
    {Kind::Prop, "prop", "NAME X Y [SCALE]"},
    {Kind::NoDecor, "nodecor", ""},
};

const KindEntry* Entry(Kind kind) {
    for (const KindEntry& e : kKinds) {
        if (e.kind == kind) {
            return &e;
        }
    }
    return nullptr;
}

struct Word {
    std::string text;
    int column = 1;  // 1-based, in characters
};

// A fixed set instead of isspace, which depends on the locale and is undefined for negative char
// values, as UTF-8 bytes can be.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The words of a line and where each starts; a UTF-8 character is one column,
// as the builder counts them.
std::vector<Word> Words(const std::string& text) {
    std::vector<Word> words;
    int column = 1;
    for (std::size_t i = 0; i < text.size();) {
        if (IsBlank(text[i])) {
            ++i;
            ++column;
            continue;
        }
        Word w;
        w.column = column;
        for (; i < text.size() && !IsBlank(text[i]); ++i) {
            w.text += text[i];
            // UTF-8 continuation bytes have the form 10xxxxxx and add no column. In "é x" the é is
            // two bytes but one column, so x is at column 3.
            column += (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80 ? 0 : 1;
        }
        words.push_back(w);
    }
    return words;
}

// A number as the sources write it, decimal with an exponent allowed ("-2",
// "+1", ".5", "5.", "1e-3"): no hexadecimal, no "inf", no digit separators.
bool IsNumber(const std::string& w) {
    // Walks the word once and accepts it only if the walk ends at its end. For "5." one digit is
    // counted before the point and none after, which is enough; "." counts none and fails, and so
    // does "1e", whose exponent has no digits.
    std::size_t i = 0;
    const auto sign = [&] { i += i < w.size() && (w[i] == '+' || w[i] == '-') ? 1 : 0; };
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < w.size() && w[i] >= '0' && w[i] <= '9') {
            ++i;
        }
        return i - from;
    };
    sign();
    std::size_t count = digits();
    if (i < w.size() && w[i] == '.') {
        ++i;
        count += digits();
    }
    if (count == 0) {
        return false;
    }
    if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
        ++i;
        sign();
        if (digits() == 0) {
            return false;
        }
    }
    return i == w.size();
}

// A word as the builder quotes it.
std::string Quoted(const std::string& w) {
    // Double quotes are used only when the word has a single quote and no double one: it's becomes
    // "it's", everything else goes in single quotes.
    const bool doubled = w.find('\'') != std::string::npos && w.find('"') == std::string::npos;
    return doubled ? "\"" + w + "\"" : "'" + w + "'";
}

std::size_t WordCount(const std::string& text) {
    return Words(text).size();
}

// Reads one statement's words; every refusal says what the builder says of them.
class StatementReader {
  public:
    // Needs at least one word, the keyword. An empty shape is replaced so that messages still
    // read: a stray 4 gives "'4' after nodecor no numbers".
    StatementReader(const KindEntry& entry, const std::vector<Word>& words,
                    StatementProblem* problem)
        : key(words[0]),
          shape(*entry.shape != '\0' ? entry.shape : "no numbers"),
          args(words.begin() + 1, words.end()),
          out(problem) {}

    // Returns false every time, so a caller can report and refuse in one return statement.
    bool Fail(const std::string& what, int column) {
        *out = {what, column};
        return false;
    }
    bool Fail(const std::string& what) { return Fail(what, key.column); }
    bool Number(const Word& w, double* v) {
        // Checked before strtod, which would also accept hexadecimal, "inf" and "nan", or stop
        // partway through a word.
        if (!IsNumber(w.text)) {
            return Fail(Quoted(w.text) + " is not a number (" + key.text + " " + shape + ")",
                        w.column);
        }
        *v = std::strtod(w.text.c_str(), nullptr);
        // A well-formed number can still overflow: "1e999" passes IsNumber but reads as infinity.
        return std::isfinite(*v) || Fail(Quoted(w.text) + " is not a finite number", w.column);
    }
    // `count` numbers from args[first...].
    bool Numbers(std::size_t count, std::size_t first, std::vector<double>* values) {
        // The count is checked before any word is read, so a short line is refused as short even
        // if one of its words is no number.
        if (args.size() < first + count) {
            return Fail(key.text + " needs " + shape);
        }
        for (std::size_t i = first; i < first + count; ++i) {
            double v = 0.0;
            if (!Number(args[i], &v)) {
                return false;
            }
            values->push_back(v);
        }
        return true;
    }
    // Nothing after the first `count` words.
    bool NoneAfter(std::size_t count) {
        return args.size() <= count ||
               Fail(Quoted(args[count].text) + " after " + key.text + " " + shape,
                    args[count].column);
    }

    const Word key;
    const std::string shape;
    const std::vector<Word> args;

  private:
    StatementProblem* out;
};

// Splits at the first comma: "14,3.5" gives 14 and 3.5, while "1,2,3" leaves "2,3" as y and is
// refused. Number then still has to reject values that are not finite; both halves report the
// column of the whole word.
bool Corner(StatementReader& r, const Word& w, Vec* p) {
    const std::size_t comma = w.text.find(',');
    const std::string x = w.text.substr(0, comma);
    const std::string y = comma == std::string::npos ? "" : w.text.substr(comma + 1);
    if (comma == std::string::npos || !IsNumber(x) || !IsNumber(y)) {
        return r.Fail(Quoted(w.text) + " is not a corner X,Y", w.column);
    }
    return r.Number({x, w.column}, &p->x) && r.Number({y, w.column}, &p->y);
}

}  // namespace

const char* KindName(Kind kind) {
    const KindEntry* e = Entry(kind);
    return e != nullptr ? e->name : "?";
}

const char* KindShape(Kind kind) {
    const KindEntry* e = Entry(kind);
    return e != nullptr ? e->shape : "";
}

std::vector<Kind> AllKinds() {
    std::vector<Kind> kinds;
    // Relies on Spawn being the first enumerator and NoDecor the last; a kind added outside that
    // range would be left out.
    for (int k = static_cast<int>(Kind::Spawn); k <= static_cast<int>(Kind::NoDecor); ++k) {
        kinds.push_back(static_cast<Kind>(k));
    }
    return kinds;
}

bool IsSingle(Kind kind) {
    return kind == Kind::Spawn || kind == Kind::Goal || kind == Kind::Bounds ||
           kind == Kind::Gravity || kind == Kind::NoDecor;
}

bool IsRectangle(Kind kind) {
    return kind == Kind::Bounds || kind == Kind::Box || kind == Kind::Frame;
}

// Builds the result in a local Statement, so *out is untouched when the words are refused.
bool ParseStatement(const std::string& text, Statement* out, StatementProblem* problem) {
    const std::vector<Word> words = Words(text);
    if (words.empty()) {
        *problem = {"empty statement", 1};
        return false;
    }
    const KindEntry* entry = nullptr;
    for (const KindEntry& e : kKinds) {
        entry = words[0].text == e.name ? &e : entry;
    }
    if (entry == nullptr) {
        *problem = {"unknown statement " + Quoted(words[0].text), words[0].column};
        return false;
    }
    StatementReader r(*entry, words, problem);
    Statement s;
    s.kind = entry->kind;
    std::vector<double> v;
    // Ground and prop vary in length and check their own counts below. For the others the shape is
    // the count: "X Y RANGE" asks for 3 numbers, "" for none. Surplus words are reported before
    // missing or malformed ones.
    if (s.kind != Kind::Ground && s.kind != Kind::Prop) {
        const std::size_t arity = WordCount(entry->shape);
        if (!r.NoneAfter(arity) || !r.Numbers(arity, 0, &v)) {
            return false;
        }
    }
    switch (s.kind) {
        case Kind::NoDecor:
            break;
        case Kind::Ground:
            if (r.args.size() < 3) {
                return r.Fail("ground needs three corners or more (" + r.shape + ")");
            }
            for (const Word& w : r.args) {
                Vec p;
                if (!Corner(r, w, &p)) {
                    return false;
                }
                s.points.push_back(p);
            }
            break;
        case Kind::Bounds:
        case Kind::Box:
        case Kind::Frame:
            // Only equal coordinates are refused; the two corners may come in either order and are
            // kept as written. Bounds are not tested for area here.
            if (s.kind != Kind::Bounds && (v[0] == v[2] || v[1] == v[3])) {
                return r.Fail(r.key.text + " X1 Y1 X2 Y2 with no area");
            }
            s.points = {{v[0], v[1]}, {v[2], v[3]}};
            break;
        case Kind::Rotater:
            if (v[2] < 0.0) {
                return r.Fail("a rotater's RANGE is not negative", r.args[2].column);
            }
            s.points = {{v[0], v[1]}};
            s.range = v[2];
            break;
        case Kind::Prop:
            if (r.args.empty()) {
                return r.Fail("prop needs " + r.shape);
            }
            // At most NAME, X, Y and SCALE; the two numbers start after the name, at args[1]. The
            // name itself is taken as it stands.
            if (!r.NoneAfter(4) || !r.Numbers(2, 1, &v)) {
                return false;
            }
            s.name = r.args[0].text;
            s.points = {{v[0], v[1]}};
            if (r.args.size() > 3) {
                if (!r.Number(r.args[3], &s.scale)) {
                    return false;
                }
                if (s.scale <= 0.0) {
                    return r.Fail("a prop's SCALE is above zero", r.args[3].column);
                }
                // Remembers that a scale was written, so an explicit 1 is not dropped when the
                // statement is formatted again.
                s.hasScale = true;
            }
            break;
        default:  // a place or a vector: two numbers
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
    // 20 becomes "20.000", then "20." and "20": the point stops the loop before it reaches the
    // zeros of the whole part. 3.5 becomes "3.500", then "3.5". A tiny negative such as -0.0001
    // ends as "-0" and is returned as "0".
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
            // No blank around the comma: a corner has to stay one word to be read back.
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
