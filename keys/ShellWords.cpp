/*
 * Splits argument text into words in a single pass over its characters. Quoted runs and escapes
 * add to the current word, and blanks end it.
 */
#include "keys/ShellWords.h"

namespace keylume {

std::optional<std::vector<std::string>> SplitShellWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        // Any non-blank, even an opening quote, starts a word, so a lone pair of double quotes
        // gives one empty word.
        inWord = true;
        if (c == '\\') {
            // A backslash that is the last character of the text is dropped.
            if (i + 1 < text.size()) {
                if (text[i + 1] != '\n') word += text[i + 1];  // backslash-newline joins lines
                ++i;
            }
        } else if (c == '\'') {
            const size_t end = text.find('\'', i + 1);
            if (end == std::string::npos) return std::nullopt;
            word.append(text, i + 1, end - i - 1);
            i = end;
        } else if (c == '"') {
            size_t j = i + 1;
            for (; j < text.size() && text[j] != '"'; ++j) {
                // Inside double quotes a backslash before any other character is kept along with
                // that character.
                if (text[j] == '\\' && j + 1 < text.size() &&
                    std::string_view("\"\\$`").find(text[j + 1]) != std::string_view::npos)
                    ++j;
                word += text[j];
            }
            // Reaching the end without a closing quote fails the whole split.
            if (j >= text.size()) return std::nullopt;
            i = j;
        } else {
            word += c;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

}  // namespace keylume
