/*
 * Reads key buttons from an XML positions document with pugixml, either from a file or from text
 * in memory. Both loaders clear the output vector, parse the document, then require a root
 * "positions" element. Every element child of that root becomes one CoordButton, in document
 * order, with its attributes read by the colour and rectangle parsers below. Those parsers
 * tolerate blanks and malformed input: a bad colour falls back to kDefaultCoordButtonColor, and a
 * rectangle keeps zeros for numbers it cannot read. Values beyond 32 bits saturate or are rejected
 * rather than wrapping.
 */
#include "ui/widgets/CoordButtonPositions.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <pugixml.hpp>
#include <string>

namespace keylume {

namespace {

// Drops whitespace everywhere, and '#' anywhere too when alsoHash is set; for example, "#FF 00 80"
// becomes "FF0080".
std::string WithoutBlanks(std::string_view text, bool alsoHash) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) || (alsoHash && c == '#')) continue;
        out.push_back(c);
    }
    return out;
}

// Returns -1 for any non-hex character, which ends a run of digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a signed decimal number at `pos` in the manner of "%d": an optional
// sign and at least one digit. Values beyond 32 bits saturate instead of
// wrapping. False when no number starts at `pos`.
bool ReadDecimal(const std::string& text, size_t& pos, int64_t& value) {
    size_t i = pos;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    int64_t magnitude = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Capping the magnitude at 2^40 keeps the loop from overflowing on long digit runs while
        // staying far outside the int32 range, so the clamp below still saturates: "99999999999"
        // becomes 2^40, then 2147483647.
        magnitude = std::min<int64_t>(magnitude * 10 + (text[i] - '0'), int64_t{1} << 40);
    }
    value =
        std::clamp<int64_t>(negative ? -magnitude : magnitude, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max());
    // `pos` moves only on success; a failed read leaves it where it was.
    pos = i;
    return true;
}

int32_t SaturatedSum(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(
        int64_t{a} + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t ReadId(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute attribute = node.attribute(name);
    // A missing attribute gives -1, while an attribute that is present but not numeric gives 0.
    return attribute ? attribute.as_int(0) : -1;
}

void ReadButtons(const pugi::xml_node& positions, std::vector<CoordButton>& buttons) {
    for (pugi::xml_node child = positions.first_child(); child; child = child.next_sibling()) {
        // Comments and text are skipped, but the element's tag is not checked, so any child
        // element counts as a button.
        if (child.type() != pugi::node_element) continue;
        CoordButton button;
        button.id = ReadId(child, "id");
        button.va = ReadId(child, "va");
        // A missing attribute reads as an empty string, which gives an empty name, the default
        // colour and an all-zero rectangle.
        button.name = QString::fromUtf8(child.attribute("name").as_string());
        button.color = ReadCoordButtonColor(child.attribute("color").as_string());
        ReadCoordButtonRect(child.attribute("rect").as_string(), button);
        buttons.push_back(std::move(button));
    }
}

bool ReadDocument(const pugi::xml_document& document, const pugi::xml_parse_result& result,
                  std::vector<CoordButton>& buttons) {
    // The vector is cleared before the parse result is checked, so a failed load leaves no buttons
    // rather than the previous ones.
    buttons.clear();
    if (!result) return false;
    const pugi::xml_node positions = document.child("positions");
    if (!positions) return false;
    ReadButtons(positions, buttons);
    return true;
}

}  // namespace

uint32_t ReadCoordButtonColor(std::string_view text) {
    const std::string packed = WithoutBlanks(text, true);
    size_t i = 0;
    // Accepts an optional "0x" prefix; a '#' has already been stripped by WithoutBlanks.
    if (packed.size() >= 2 && packed[0] == '0' && (packed[1] == 'x' || packed[1] == 'X')) i = 2;
    uint64_t value = 0;
    size_t digits = 0;
    // Reading stops at the first non-hex character, so "ff00zz" gives 0xff00.
    for (; i < packed.size() && HexDigit(packed[i]) >= 0; ++i, ++digits) {
        value = value * 16 + HexDigit(packed[i]);
        // Checking after every digit keeps the value inside uint64, so a colour longer than eight
        // hex digits, such as "0x1FFFFFFFF", is rejected as a whole.
        if (value > 0xFFFFFFFFu) return kDefaultCoordButtonColor;  // no 32-bit colour
    }
    // No digits at all, as in "" or "0x", gives the default colour.
    return digits > 0 ? static_cast<uint32_t>(value) : kDefaultCoordButtonColor;
}

// The rect text is "left,top,width,height" and is stored as edges: right is left plus width, and
// bottom is top plus height.
void ReadCoordButtonRect(std::string_view text, CoordButton& button) {
    const std::string packed = WithoutBlanks(text, false);
    int32_t numbers[4] = {0, 0, 0, 0};
    size_t pos = 0;
    for (int n = 0; n < 4; ++n) {
        if (n > 0) {
            // A missing comma or number stops the read and leaves the remaining entries at 0; for
            // example, "10,20,30" gives a height of 0, so bottom equals top.
            if (pos >= packed.size() || packed[pos] != ',') break;
            ++pos;
        }
        int64_t value = 0;
        if (!ReadDecimal(packed, pos, value)) break;
        numbers[n] = static_cast<int32_t>(value);
    }
    button.left = numbers[0];
    button.top = numbers[1];
    // The sum saturates: "2147483000,0,1000,10" gives a right edge of 2147483647.
    button.right = SaturatedSum(numbers[0], numbers[2]);
    button.bottom = SaturatedSum(numbers[1], numbers[3]);
}

bool LoadCoordButtonsFromFile(const QString& path, std::vector<CoordButton>& buttons) {
    buttons.clear();
    // Only a regular file: a folder would report an absurd size to the parser.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    pugi::xml_document document;
    // encodeName converts the path to the local 8-bit file-name encoding that pugixml's char*
    // load_file expects.
    const QByteArray nativePath = QFile::encodeName(path);
    const pugi::xml_parse_result result =
        document.load_file(nativePath.constData(), pugi::parse_default, pugi::encoding_auto);
    return ReadDocument(document, result, buttons);
}

bool LoadCoordButtonsFromText(std::string_view xml, std::vector<CoordButton>& buttons) {
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
    return ReadDocument(document, result, buttons);
}

}  // namespace keylume
