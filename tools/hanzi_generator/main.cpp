// Builds the hanzi table file from the Unihan readings (kMandarin): one toneless, lower-case
// reading per character of the basic multilingual plane, ü written as v, sorted by code unit.
//
// Usage: hanzi_generator <Unihan_Readings.txt> <HanziKu.dat>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Characters whose first Unihan reading is not the one they have in canteen goods. Only the
// syllable matters (tones are dropped), so characters like 干 or 炸 need no entry.
struct reading_override {
    char16_t hanzi;
    const char* pinyin;
};

constexpr reading_override overrides[] = {
    {u'茄', "qie"},   // 茄子, 番茄; jia is only 雪茄
    {u'调', "tiao"},  // 调料, 调味品, 调和油
    {u'长', "chang"}, // 长豆角, 长茄子, 长粒米
    {u'豉', "chi"},   // 豆豉
    {u'蛤', "ge"},    // 蛤蜊, 花蛤, 文蛤; ha is 蛤蟆
    {u'参', "shen"},  // 海参, 人参, 党参
    {u'佛', "fo"},    // 佛手瓜; fu is 仿佛
    {u'粘', "nian"},  // 粘米粉, 粘豆包, 粘玉米
    {u'糁', "shen"},  // 玉米糁
};

struct toned_letter {
    char32_t code;
    char letter;
};

// Every non-ASCII letter that kMandarin uses; anything else stops the generator.
constexpr toned_letter toned_letters[] = {
    {U'ā', 'a'}, {U'á', 'a'}, {U'ǎ', 'a'}, {U'à', 'a'},
    {U'ē', 'e'}, {U'é', 'e'}, {U'ě', 'e'}, {U'è', 'e'}, {U'ê', 'e'}, {U'ế', 'e'}, {U'ề', 'e'},
    {U'ī', 'i'}, {U'í', 'i'}, {U'ǐ', 'i'}, {U'ì', 'i'},
    {U'ō', 'o'}, {U'ó', 'o'}, {U'ǒ', 'o'}, {U'ò', 'o'},
    {U'ū', 'u'}, {U'ú', 'u'}, {U'ǔ', 'u'}, {U'ù', 'u'},
    {U'ü', 'v'}, {U'ǖ', 'v'}, {U'ǘ', 'v'}, {U'ǚ', 'v'}, {U'ǜ', 'v'},
    {U'ḿ', 'm'}, {U'ń', 'n'}, {U'ň', 'n'}, {U'ǹ', 'n'},
};

std::optional<char> plain_letter(char32_t code)
{
    if (code >= U'a' && code <= U'z')
        return char(code);
    if (code >= U'A' && code <= U'Z')
        return char(code - U'A' + U'a');
    for (const auto& t : toned_letters) {
        if (t.code == code)
            return t.letter;
    }
    return std::nullopt;
}

// Decodes one UTF-8 sequence at text[pos]; nullopt on a malformed one.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos++]);
    int extra = 0;
    char32_t code = 0;
    if (lead < 0x80)
        return lead;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < extra; ++i) {
        if (pos >= text.size())
            return std::nullopt;
        const auto next = static_cast<unsigned char>(text[pos++]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    return code;
}

std::optional<std::string> toneless(std::string_view reading)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < reading.size()) {
        const auto code = next_code_point(reading, pos);
        if (!code)
            return std::nullopt;
        const auto letter = plain_letter(*code);
        if (!letter)
            return std::nullopt;
        out += *letter;
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

std::optional<char16_t> parse_code_unit(std::string_view field)
{
    if (field.size() < 3 || field.substr(0, 2) != "U+")
        return std::nullopt;
    std::uint32_t code = 0;
    for (const char c : field.substr(2)) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        code = code * 16 + std::uint32_t(digit);
        if (code > 0x10FFFF)
            return std::nullopt;
    }
    if (code == 0 || code > 0xFFFF)
        return std::nullopt;
    return char16_t(code);
}

using table = std::map<char16_t, std::string>;

bool read_readings(const char* path, table& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "hanzi_generator: cannot open %s\n", path);
        return false;
    }
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        if (line.empty() || line[0] == '#')
            continue;
        const std::string_view view(line);
        const auto tab1 = view.find('\t');
        const auto tab2 = tab1 == view.npos ? view.npos : view.find('\t', tab1 + 1);
        if (tab2 == view.npos)
            continue;
        if (view.substr(tab1 + 1, tab2 - tab1 - 1) != "kMandarin")
            continue;
        const auto unit = parse_code_unit(view.substr(0, tab1));
        if (!unit)
            continue; // beyond the basic multilingual plane
        std::string_view readings = view.substr(tab2 + 1);
        if (!readings.empty() && readings.back() == '\r')
            readings.remove_suffix(1);
        const auto pinyin = toneless(readings.substr(0, readings.find(' ')));
        if (!pinyin) {
            std::fprintf(stderr, "hanzi_generator: %s:%d: unknown reading\n", path, line_number);
            return false;
        }
        out[*unit] = *pinyin;
    }
    if (in.bad()) {
        std::fprintf(stderr, "hanzi_generator: cannot read %s\n", path);
        return false;
    }
    return true;
}

void put_unit(std::ofstream& out, char16_t unit)
{
    const char bytes[2] = {char(unit & 0xFF), char(unit >> 8)};
    out.write(bytes, 2);
}

bool write_table(const table& entries, const std::filesystem::path& path)
{
    // Written beside the target and renamed, so a broken run never leaves half a file.
    const auto temp = std::filesystem::path(path).concat(".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            std::fprintf(stderr, "hanzi_generator: cannot create %s\n", temp.c_str());
            return false;
        }
        static const char header[11] = {'H', 'a', 'n', 'z', 'i', 'K', 'u', ' ', 'v', '1', '\n'};
        out.write(header, sizeof header);
        const auto count = std::uint32_t(entries.size());
        const char count_bytes[4] = {char(count & 0xFF), char((count >> 8) & 0xFF),
                                     char((count >> 16) & 0xFF), char((count >> 24) & 0xFF)};
        out.write(count_bytes, 4);
        for (const auto& [unit, pinyin] : entries) {
            put_unit(out, unit);
            for (const char letter : pinyin)
                put_unit(out, char16_t(letter));
            put_unit(out, u';');
        }
        out.close();
        if (!out) {
            std::fprintf(stderr, "hanzi_generator: cannot write %s\n", temp.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) {
        std::fprintf(stderr, "hanzi_generator: cannot replace %s: %s\n", path.c_str(),
                     error.message().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: hanzi_generator <Unihan_Readings.txt> <HanziKu.dat>\n");
        return 2;
    }
    table entries;
    if (!read_readings(argv[1], entries))
        return 1;
    if (entries.empty()) {
        std::fprintf(stderr, "hanzi_generator: no kMandarin readings in %s\n", argv[1]);
        return 1;
    }
    for (const auto& o : overrides)
        entries[o.hanzi] = o.pinyin;
    if (!write_table(entries, argv[2]))
        return 1;
    return 0;
}
