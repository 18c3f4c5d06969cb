/*
 * Tries the candidates in three passes, each reached only when the one before found nothing: equal
 * but for case, one a prefix of the other, then fewest edits. Comparison uses lower-cased copies,
 * while the result keeps the candidate's own spelling.
 */
#include "input/nearest_name.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Edits between two words, a swap of neighbours counting as one.
std::size_t Edits(const std::string& a, const std::string& b) {
    // d[i][j] is the cost of turning the first i letters of a into the first j of b, so the last
    // cell holds the answer.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // For "tba" and "tab" this gives d[1][1] + 1 = 1, where two plain changes would cost
            // 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.size() > start.size() && text.compare(0, start.size(), start) == 0;
}

}  // namespace

std::string NearestName(const std::string& word, const std::vector<std::string>& candidates) {
    const std::string lower = Lower(word);
    for (const std::string& name : candidates) {
        if (Lower(name) == lower) {
            return name;
        }
    }
    // One-character names ("f", "1") say too little to be meant by a longer word.
    for (const std::string& name : candidates) {
        const std::string other = Lower(name);
        if (other.size() > 1 && (StartsWith(lower, other) || StartsWith(other, lower))) {
            return name;
        }
    }
    std::string best;
    std::size_t bestEdits = 3;
    for (const std::string& name : candidates) {
        const std::size_t edits = Edits(lower, Lower(name));
        // Strict comparison keeps the earlier candidate on a tie. One edit in "spcae" passes (2 <
        // 5), but two in a four-letter word fail (4 < 4).
        if (edits < bestEdits && 2 * edits < word.size()) {
            best = name;
            bestEdits = edits;
        }
    }
    return best;
}
