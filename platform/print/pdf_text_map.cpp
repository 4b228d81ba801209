#include "platform/print/pdf_text_map.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace print {
namespace {

struct equivalent {
    char32_t first;
    char32_t last;
    char32_t ideograph;
};

// Unicode 15.0's EquivalentUnifiedIdeograph.txt: the CJK radicals (Kangxi and supplement) and
// strokes with the unified ideograph each stands for.
constexpr equivalent equivalents[] = {
    {0x2E81, 0x2E81, 0x5382}, {0x2E82, 0x2E82, 0x4E5B}, {0x2E83, 0x2E83, 0x4E5A},
    {0x2E84, 0x2E84, 0x4E59}, {0x2E85, 0x2E85, 0x4EBB}, {0x2E86, 0x2E86, 0x5182},
    {0x2E87, 0x2E87, 0x20628}, {0x2E88, 0x2E88, 0x5200}, {0x2E89, 0x2E89, 0x5202},
    {0x2E8A, 0x2E8A, 0x535C}, {0x2E8B, 0x2E8B, 0x353E}, {0x2E8C, 0x2E8D, 0x5C0F},
    {0x2E8E, 0x2E8E, 0x5140}, {0x2E8F, 0x2E8F, 0x5C23}, {0x2E90, 0x2E90, 0x5C22},
    {0x2E91, 0x2E91, 0x21BC2}, {0x2E92, 0x2E92, 0x5DF3}, {0x2E93, 0x2E93, 0x5E7A},
    {0x2E94, 0x2E94, 0x5F51}, {0x2E95, 0x2E95, 0x2B739}, {0x2E96, 0x2E96, 0x5FC4},
    {0x2E97, 0x2E97, 0x5FC3}, {0x2E98, 0x2E98, 0x624C}, {0x2E99, 0x2E99, 0x6535},
    {0x2E9B, 0x2E9B, 0x65E1}, {0x2E9C, 0x2E9C, 0x65E5}, {0x2E9D, 0x2E9D, 0x6708},
    {0x2E9E, 0x2E9E, 0x6B7A}, {0x2E9F, 0x2E9F, 0x6BCD}, {0x2EA0, 0x2EA0, 0x6C11},
    {0x2EA1, 0x2EA1, 0x6C35}, {0x2EA2, 0x2EA2, 0x6C3A}, {0x2EA3, 0x2EA3, 0x706C},
    {0x2EA4, 0x2EA5, 0x722B}, {0x2EA6, 0x2EA6, 0x4E2C}, {0x2EA7, 0x2EA7, 0x725B},
    {0x2EA8, 0x2EA8, 0x72AD}, {0x2EA9, 0x2EA9, 0x738B}, {0x2EAA, 0x2EAA, 0x24D14},
    {0x2EAB, 0x2EAB, 0x76EE}, {0x2EAC, 0x2EAC, 0x793A}, {0x2EAD, 0x2EAD, 0x793B},
    {0x2EAE, 0x2EAE, 0x25AD7}, {0x2EAF, 0x2EAF, 0x7CF9}, {0x2EB0, 0x2EB0, 0x7E9F},
    {0x2EB1, 0x2EB1, 0x7F53}, {0x2EB2, 0x2EB2, 0x7F52}, {0x2EB3, 0x2EB3, 0x34C1},
    {0x2EB4, 0x2EB4, 0x5197}, {0x2EB5, 0x2EB5, 0x2626B}, {0x2EB6, 0x2EB6, 0x7F8A},
    {0x2EB7, 0x2EB7, 0x2634C}, {0x2EB8, 0x2EB8, 0x2634B}, {0x2EB9, 0x2EB9, 0x8002},
    {0x2EBA, 0x2EBA, 0x8080}, {0x2EBB, 0x2EBB, 0x807F}, {0x2EBC, 0x2EBC, 0x8089},
    {0x2EBD, 0x2EBD, 0x26951}, {0x2EBE, 0x2EC0, 0x8279}, {0x2EC1, 0x2EC1, 0x864E},
    {0x2EC2, 0x2EC2, 0x8864}, {0x2EC3, 0x2EC3, 0x8980}, {0x2EC4, 0x2EC4, 0x897F},
    {0x2EC5, 0x2EC5, 0x89C1}, {0x2EC6, 0x2EC6, 0x89D2}, {0x2EC7, 0x2EC7, 0x278B2},
    {0x2EC8, 0x2EC8, 0x8BA0}, {0x2EC9, 0x2EC9, 0x8D1D}, {0x2ECA, 0x2ECA, 0x27FB7},
    {0x2ECB, 0x2ECB, 0x8F66}, {0x2ECC, 0x2ECE, 0x8FB6}, {0x2ECF, 0x2ECF, 0x9091},
    {0x2ED0, 0x2ED0, 0x9485}, {0x2ED1, 0x2ED1, 0x9577}, {0x2ED2, 0x2ED2, 0x9578},
    {0x2ED3, 0x2ED3, 0x957F}, {0x2ED4, 0x2ED4, 0x95E8}, {0x2ED5, 0x2ED5, 0x28E0F},
    {0x2ED6, 0x2ED6, 0x961D}, {0x2ED7, 0x2ED7, 0x96E8}, {0x2ED8, 0x2ED8, 0x9752},
    {0x2ED9, 0x2ED9, 0x97E6}, {0x2EDA, 0x2EDA, 0x9875}, {0x2EDB, 0x2EDB, 0x98CE},
    {0x2EDC, 0x2EDC, 0x98DE}, {0x2EDD, 0x2EDD, 0x98DF}, {0x2EDE, 0x2EDE, 0x2967F},
    {0x2EDF, 0x2EDF, 0x98E0}, {0x2EE0, 0x2EE0, 0x9963}, {0x2EE1, 0x2EE1, 0x29810},
    {0x2EE2, 0x2EE2, 0x9A6C}, {0x2EE3, 0x2EE3, 0x9AA8}, {0x2EE4, 0x2EE4, 0x9B3C},
    {0x2EE5, 0x2EE5, 0x9C7C}, {0x2EE6, 0x2EE6, 0x9E1F}, {0x2EE7, 0x2EE7, 0x5364},
    {0x2EE8, 0x2EE8, 0x9EA6}, {0x2EE9, 0x2EE9, 0x9EC4}, {0x2EEA, 0x2EEA, 0x9EFE},
    {0x2EEB, 0x2EEB, 0x6589}, {0x2EEC, 0x2EEC, 0x9F50}, {0x2EED, 0x2EED, 0x6B6F},
    {0x2EEE, 0x2EEE, 0x9F7F}, {0x2EEF, 0x2EEF, 0x7ADC}, {0x2EF0, 0x2EF0, 0x9F99},
    {0x2EF1, 0x2EF1, 0x9F9C}, {0x2EF2, 0x2EF2, 0x4E80}, {0x2EF3, 0x2EF3, 0x9F9F},
    {0x2F00, 0x2F00, 0x4E00}, {0x2F01, 0x2F01, 0x4E28}, {0x2F02, 0x2F02, 0x4E36},
    {0x2F03, 0x2F03, 0x4E3F}, {0x2F04, 0x2F04, 0x4E59}, {0x2F05, 0x2F05, 0x4E85},
    {0x2F06, 0x2F06, 0x4E8C}, {0x2F07, 0x2F07, 0x4EA0}, {0x2F08, 0x2F08, 0x4EBA},
    {0x2F09, 0x2F09, 0x513F}, {0x2F0A, 0x2F0A, 0x5165}, {0x2F0B, 0x2F0B, 0x516B},
    {0x2F0C, 0x2F0C, 0x5182}, {0x2F0D, 0x2F0D, 0x5196}, {0x2F0E, 0x2F0E, 0x51AB},
    {0x2F0F, 0x2F0F, 0x51E0}, {0x2F10, 0x2F10, 0x51F5}, {0x2F11, 0x2F11, 0x5200},
    {0x2F12, 0x2F12, 0x529B}, {0x2F13, 0x2F13, 0x52F9}, {0x2F14, 0x2F14, 0x5315},
    {0x2F15, 0x2F15, 0x531A}, {0x2F16, 0x2F16, 0x5338}, {0x2F17, 0x2F17, 0x5341},
    {0x2F18, 0x2F18, 0x535C}, {0x2F19, 0x2F19, 0x5369}, {0x2F1A, 0x2F1A, 0x5382},
    {0x2F1B, 0x2F1B, 0x53B6}, {0x2F1C, 0x2F1C, 0x53C8}, {0x2F1D, 0x2F1D, 0x53E3},
    {0x2F1E, 0x2F1E, 0x56D7}, {0x2F1F, 0x2F1F, 0x571F}, {0x2F20, 0x2F20, 0x58EB},
    {0x2F21, 0x2F21, 0x5902}, {0x2F22, 0x2F22, 0x590A}, {0x2F23, 0x2F23, 0x5915},
    {0x2F24, 0x2F24, 0x5927}, {0x2F25, 0x2F25, 0x5973}, {0x2F26, 0x2F26, 0x5B50},
    {0x2F27, 0x2F27, 0x5B80}, {0x2F28, 0x2F28, 0x5BF8}, {0x2F29, 0x2F29, 0x5C0F},
    {0x2F2A, 0x2F2A, 0x5C22}, {0x2F2B, 0x2F2B, 0x5C38}, {0x2F2C, 0x2F2C, 0x5C6E},
    {0x2F2D, 0x2F2D, 0x5C71}, {0x2F2E, 0x2F2E, 0x5DDB}, {0x2F2F, 0x2F2F, 0x5DE5},
    {0x2F30, 0x2F30, 0x5DF1}, {0x2F31, 0x2F31, 0x5DFE}, {0x2F32, 0x2F32, 0x5E72},
    {0x2F33, 0x2F33, 0x5E7A}, {0x2F34, 0x2F34, 0x5E7F}, {0x2F35, 0x2F35, 0x5EF4},
    {0x2F36, 0x2F36, 0x5EFE}, {0x2F37, 0x2F37, 0x5F0B}, {0x2F38, 0x2F38, 0x5F13},
    {0x2F39, 0x2F39, 0x5F50}, {0x2F3A, 0x2F3A, 0x5F61}, {0x2F3B, 0x2F3B, 0x5F73},
    {0x2F3C, 0x2F3C, 0x5FC3}, {0x2F3D, 0x2F3D, 0x6208}, {0x2F3E, 0x2F3E, 0x6236},
    {0x2F3F, 0x2F3F, 0x624B}, {0x2F40, 0x2F40, 0x652F}, {0x2F41, 0x2F41, 0x6534},
    {0x2F42, 0x2F42, 0x6587}, {0x2F43, 0x2F43, 0x6597}, {0x2F44, 0x2F44, 0x65A4},
    {0x2F45, 0x2F45, 0x65B9}, {0x2F46, 0x2F46, 0x65E0}, {0x2F47, 0x2F47, 0x65E5},
    {0x2F48, 0x2F48, 0x66F0}, {0x2F49, 0x2F49, 0x6708}, {0x2F4A, 0x2F4A, 0x6728},
    {0x2F4B, 0x2F4B, 0x6B20}, {0x2F4C, 0x2F4C, 0x6B62}, {0x2F4D, 0x2F4D, 0x6B79},
    {0x2F4E, 0x2F4E, 0x6BB3}, {0x2F4F, 0x2F4F, 0x6BCB}, {0x2F50, 0x2F50, 0x6BD4},
    {0x2F51, 0x2F51, 0x6BDB}, {0x2F52, 0x2F52, 0x6C0F}, {0x2F53, 0x2F53, 0x6C14},
    {0x2F54, 0x2F54, 0x6C34}, {0x2F55, 0x2F55, 0x706B}, {0x2F56, 0x2F56, 0x722A},
    {0x2F57, 0x2F57, 0x7236}, {0x2F58, 0x2F58, 0x723B}, {0x2F59, 0x2F59, 0x723F},
    {0x2F5A, 0x2F5A, 0x7247}, {0x2F5B, 0x2F5B, 0x7259}, {0x2F5C, 0x2F5C, 0x725B},
    {0x2F5D, 0x2F5D, 0x72AC}, {0x2F5E, 0x2F5E, 0x7384}, {0x2F5F, 0x2F5F, 0x7389},
    {0x2F60, 0x2F60, 0x74DC}, {0x2F61, 0x2F61, 0x74E6}, {0x2F62, 0x2F62, 0x7518},
    {0x2F63, 0x2F63, 0x751F}, {0x2F64, 0x2F64, 0x7528}, {0x2F65, 0x2F65, 0x7530},
    {0x2F66, 0x2F66, 0x758B}, {0x2F67, 0x2F67, 0x7592}, {0x2F68, 0x2F68, 0x7676},
    {0x2F69, 0x2F69, 0x767D}, {0x2F6A, 0x2F6A, 0x76AE}, {0x2F6B, 0x2F6B, 0x76BF},
    {0x2F6C, 0x2F6C, 0x76EE}, {0x2F6D, 0x2F6D, 0x77DB}, {0x2F6E, 0x2F6E, 0x77E2},
    {0x2F6F, 0x2F6F, 0x77F3}, {0x2F70, 0x2F70, 0x793A}, {0x2F71, 0x2F71, 0x79B8},
    {0x2F72, 0x2F72, 0x79BE}, {0x2F73, 0x2F73, 0x7A74}, {0x2F74, 0x2F74, 0x7ACB},
    {0x2F75, 0x2F75, 0x7AF9}, {0x2F76, 0x2F76, 0x7C73}, {0x2F77, 0x2F77, 0x7CF8},
    {0x2F78, 0x2F78, 0x7F36}, {0x2F79, 0x2F79, 0x7F51}, {0x2F7A, 0x2F7A, 0x7F8A},
    {0x2F7B, 0x2F7B, 0x7FBD}, {0x2F7C, 0x2F7C, 0x8001}, {0x2F7D, 0x2F7D, 0x800C},
    {0x2F7E, 0x2F7E, 0x8012}, {0x2F7F, 0x2F7F, 0x8033}, {0x2F80, 0x2F80, 0x807F},
    {0x2F81, 0x2F81, 0x8089}, {0x2F82, 0x2F82, 0x81E3}, {0x2F83, 0x2F83, 0x81EA},
    {0x2F84, 0x2F84, 0x81F3}, {0x2F85, 0x2F85, 0x81FC}, {0x2F86, 0x2F86, 0x820C},
    {0x2F87, 0x2F87, 0x821B}, {0x2F88, 0x2F88, 0x821F}, {0x2F89, 0x2F89, 0x826E},
    {0x2F8A, 0x2F8A, 0x8272}, {0x2F8B, 0x2F8B, 0x8278}, {0x2F8C, 0x2F8C, 0x864D},
    {0x2F8D, 0x2F8D, 0x866B}, {0x2F8E, 0x2F8E, 0x8840}, {0x2F8F, 0x2F8F, 0x884C},
    {0x2F90, 0x2F90, 0x8863}, {0x2F91, 0x2F91, 0x897E}, {0x2F92, 0x2F92, 0x898B},
    {0x2F93, 0x2F93, 0x89D2}, {0x2F94, 0x2F94, 0x8A00}, {0x2F95, 0x2F95, 0x8C37},
    {0x2F96, 0x2F96, 0x8C46}, {0x2F97, 0x2F97, 0x8C55}, {0x2F98, 0x2F98, 0x8C78},
    {0x2F99, 0x2F99, 0x8C9D}, {0x2F9A, 0x2F9A, 0x8D64}, {0x2F9B, 0x2F9B, 0x8D70},
    {0x2F9C, 0x2F9C, 0x8DB3}, {0x2F9D, 0x2F9D, 0x8EAB}, {0x2F9E, 0x2F9E, 0x8ECA},
    {0x2F9F, 0x2F9F, 0x8F9B}, {0x2FA0, 0x2FA0, 0x8FB0}, {0x2FA1, 0x2FA1, 0x8FB5},
    {0x2FA2, 0x2FA2, 0x9091}, {0x2FA3, 0x2FA3, 0x9149}, {0x2FA4, 0x2FA4, 0x91C6},
    {0x2FA5, 0x2FA5, 0x91CC}, {0x2FA6, 0x2FA6, 0x91D1}, {0x2FA7, 0x2FA7, 0x9577},
    {0x2FA8, 0x2FA8, 0x9580}, {0x2FA9, 0x2FA9, 0x961C}, {0x2FAA, 0x2FAA, 0x96B6},
    {0x2FAB, 0x2FAB, 0x96B9}, {0x2FAC, 0x2FAC, 0x96E8}, {0x2FAD, 0x2FAD, 0x9751},
    {0x2FAE, 0x2FAE, 0x975E}, {0x2FAF, 0x2FAF, 0x9762}, {0x2FB0, 0x2FB0, 0x9769},
    {0x2FB1, 0x2FB1, 0x97CB}, {0x2FB2, 0x2FB2, 0x97ED}, {0x2FB3, 0x2FB3, 0x97F3},
    {0x2FB4, 0x2FB4, 0x9801}, {0x2FB5, 0x2FB5, 0x98A8}, {0x2FB6, 0x2FB6, 0x98DB},
    {0x2FB7, 0x2FB7, 0x98DF}, {0x2FB8, 0x2FB8, 0x9996}, {0x2FB9, 0x2FB9, 0x9999},
    {0x2FBA, 0x2FBA, 0x99AC}, {0x2FBB, 0x2FBB, 0x9AA8}, {0x2FBC, 0x2FBC, 0x9AD8},
    {0x2FBD, 0x2FBD, 0x9ADF}, {0x2FBE, 0x2FBE, 0x9B25}, {0x2FBF, 0x2FBF, 0x9B2F},
    {0x2FC0, 0x2FC0, 0x9B32}, {0x2FC1, 0x2FC1, 0x9B3C}, {0x2FC2, 0x2FC2, 0x9B5A},
    {0x2FC3, 0x2FC3, 0x9CE5}, {0x2FC4, 0x2FC4, 0x9E75}, {0x2FC5, 0x2FC5, 0x9E7F},
    {0x2FC6, 0x2FC6, 0x9EA5}, {0x2FC7, 0x2FC7, 0x9EBB}, {0x2FC8, 0x2FC8, 0x9EC3},
    {0x2FC9, 0x2FC9, 0x9ECD}, {0x2FCA, 0x2FCA, 0x9ED1}, {0x2FCB, 0x2FCB, 0x9EF9},
    {0x2FCC, 0x2FCC, 0x9EFD}, {0x2FCD, 0x2FCD, 0x9F0E}, {0x2FCE, 0x2FCE, 0x9F13},
    {0x2FCF, 0x2FCF, 0x9F20}, {0x2FD0, 0x2FD0, 0x9F3B}, {0x2FD1, 0x2FD1, 0x9F4A},
    {0x2FD2, 0x2FD2, 0x9F52}, {0x2FD3, 0x2FD3, 0x9F8D}, {0x2FD4, 0x2FD4, 0x9F9C},
    {0x2FD5, 0x2FD5, 0x9FA0}, {0x31C6, 0x31C6, 0x200CC}, {0x31CF, 0x31CF, 0x4E40},
    {0x31D0, 0x31D0, 0x4E00}, {0x31D1, 0x31D1, 0x4E28}, {0x31D2, 0x31D3, 0x4E3F},
    {0x31D4, 0x31D4, 0x4E36}, {0x31D5, 0x31D5, 0x200CD}, {0x31D6, 0x31D6, 0x4E5B},
    {0x31D7, 0x31D7, 0x200CA}, {0x31D8, 0x31D8, 0x200CE}, {0x31D9, 0x31D9, 0x2010C},
    {0x31DA, 0x31DA, 0x4E85}, {0x31DB, 0x31DB, 0x21FE8}, {0x31DC, 0x31DC, 0x200CB},
    {0x31DD, 0x31DD, 0x4E40}, {0x31DE, 0x31DE, 0x200D1}, {0x31DF, 0x31DF, 0x4E5A},
    {0x31E0, 0x31E0, 0x4E59}, {0x31E1, 0x31E1, 0x2010E},
};

// One cross-reference section, as Qt writes it: the offsets of objects first, first + 1, ...
struct xref_table {
    qsizetype at = 0; // where "xref" starts
    qsizetype entries_at = 0;
    qint64 first = 0;
    std::vector<qint64> offsets;
};

qsizetype skip_blanks(const QByteArray& s, qsizetype i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t'))
        ++i;
    return i;
}

// The decimal number at i, with the position after it.
std::optional<std::pair<qint64, qsizetype>> number_at(const QByteArray& s, qsizetype i)
{
    const qsizetype from = i;
    qint64 n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - from < 18)
        n = n * 10 + (s[i++] - '0');
    if (i == from)
        return std::nullopt;
    return std::pair{n, i};
}

std::optional<xref_table> read_xref(const QByteArray& pdf)
{
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start < 0)
        return std::nullopt;
    const auto at = number_at(pdf, skip_blanks(pdf, start + 9));
    if (!at || at->first >= start || !pdf.mid(at->first).startsWith("xref"))
        return std::nullopt;
    xref_table x;
    x.at = at->first;
    const auto first = number_at(pdf, skip_blanks(pdf, x.at + 4));
    if (!first)
        return std::nullopt;
    const auto count = number_at(pdf, skip_blanks(pdf, first->second + 1));
    if (!count)
        return std::nullopt;
    x.first = first->first;
    // Each entry is 20 bytes: ten digits of offset, five of generation, n or f, two of line end.
    x.entries_at = skip_blanks(pdf, count->second);
    if (x.entries_at + count->first * 20 > start)
        return std::nullopt;
    for (qint64 i = 0; i < count->first; ++i) {
        const qsizetype e = x.entries_at + i * 20;
        const auto offset = number_at(pdf, e);
        if (!offset || offset->second != e + 10)
            return std::nullopt;
        x.offsets.push_back(pdf[e + 17] == 'n' ? offset->first : -1);
    }
    return x;
}

// A ToUnicode stream's map: glyph code to the UTF-16 it reads as.
using glyph_map = std::map<uint, QString>;

QString from_hex_utf16(QStringView hex)
{
    QString out;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        out += QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16)));
    return out;
}

QByteArray to_hex_utf16(const QString& s)
{
    QByteArray out;
    for (const QChar c : s)
        out += QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
    return out;
}

// The bfchar and bfrange entries of a map, with the text before the first and after the last.
struct cmap_text {
    QByteArray head;
    QByteArray tail;
    glyph_map glyphs;
};

std::optional<cmap_text> read_cmap(const QByteArray& stream)
{
    static const QRegularExpression block(
        QStringLiteral("(\\d+)\\s+beginbf(char|range)\\s(.*?)endbf\\2\\s*"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression range_entry(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(?:<([0-9A-Fa-f]+)>|\\[([^\\]]*)\\])"));
    static const QRegularExpression char_entry(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    static const QRegularExpression hex_item(QStringLiteral("<([0-9A-Fa-f]+)>"));
    const QString text = QString::fromLatin1(stream);
    cmap_text out;
    qsizetype first = -1;
    qsizetype end = -1;
    for (auto blocks = block.globalMatch(text); blocks.hasNext();) {
        const QRegularExpressionMatch b = blocks.next();
        if (first < 0)
            first = b.capturedStart();
        end = b.capturedEnd();
        const QString body = b.captured(3);
        if (b.captured(2) == QStringLiteral("char")) {
            for (auto e = char_entry.globalMatch(body); e.hasNext();) {
                const QRegularExpressionMatch m = e.next();
                out.glyphs[m.captured(1).toUInt(nullptr, 16)] = from_hex_utf16(m.captured(2));
            }
            continue;
        }
        for (auto e = range_entry.globalMatch(body); e.hasNext();) {
            const QRegularExpressionMatch m = e.next();
            const uint lo = m.captured(1).toUInt(nullptr, 16);
            const uint hi = m.captured(2).toUInt(nullptr, 16);
            if (hi < lo || hi - lo > 0xFFFF)
                return std::nullopt;
            if (m.capturedLength(3) > 0) {
                // Consecutive glyphs to consecutive characters: the last code unit counts on.
                QString s = from_hex_utf16(m.captured(3));
                if (s.isEmpty())
                    return std::nullopt;
                for (uint g = lo; g <= hi; ++g) {
                    out.glyphs[g] = s;
                    s.back() = QChar(char16_t(s.back().unicode() + 1));
                }
                continue;
            }
            uint g = lo;
            for (auto items = hex_item.globalMatch(m.captured(4)); items.hasNext() && g <= hi; ++g)
                out.glyphs[g] = from_hex_utf16(items.next().captured(1));
        }
    }
    if (first < 0)
        return std::nullopt;
    out.head = stream.left(first);
    out.tail = stream.mid(end);
    return out;
}

QByteArray write_cmap(const cmap_text& cmap)
{
    QByteArray out = cmap.head;
    std::vector<std::pair<uint, QString>> entries(cmap.glyphs.begin(), cmap.glyphs.end());
    // A block holds at most 100 entries.
    for (std::size_t i = 0; i < entries.size(); i += 100) {
        const std::size_t n = std::min<std::size_t>(100, entries.size() - i);
        out += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
        for (std::size_t k = i; k < i + n; ++k)
            out += '<' + QByteArray::number(entries[k].first, 16).toUpper().rightJustified(4, '0') + "> <"
                   + to_hex_utf16(entries[k].second) + ">\n";
        out += "endbfchar\n";
    }
    return out + cmap.tail;
}

// The map with every look-alike read as the character drawn; nothing when none is in it.
std::optional<QByteArray> mended_cmap(const QByteArray& stream)
{
    std::optional<cmap_text> cmap = read_cmap(stream);
    if (!cmap)
        return std::nullopt;
    bool changed = false;
    for (auto& [glyph, text] : cmap->glyphs) {
        const QList<uint> units = text.toUcs4();
        if (units.size() != 1)
            continue;
        const char32_t drawn = drawn_character(units.front());
        if (drawn != units.front()) {
            text = QString::fromUcs4(&drawn, 1);
            changed = true;
        }
    }
    if (!changed)
        return std::nullopt;
    return write_cmap(*cmap);
}

// A stream object as Qt writes it: "N 0 obj\n<< /Length L >>\nstream\n" data "...endobj".
struct stream_object {
    qsizetype start = 0;
    qsizetype data_at = 0;
    qsizetype data_length = 0;
    qsizetype end = 0; // after "endobj"
};

std::optional<stream_object> stream_object_at(const QByteArray& pdf, qint64 number, qint64 offset)
{
    static const QRegularExpression head(
        QStringLiteral("^(\\d+) 0 obj\\s*<<\\s*/Length (\\d+)\\s*>>\\s*stream\\r?\\n"));
    if (offset < 0 || offset >= pdf.size())
        return std::nullopt;
    const QString start = QString::fromLatin1(pdf.mid(offset, 80));
    const QRegularExpressionMatch m = head.match(start);
    if (!m.hasMatch() || m.captured(1).toLongLong() != number)
        return std::nullopt;
    stream_object o;
    o.start = offset;
    o.data_at = offset + m.capturedLength(0);
    o.data_length = m.captured(2).toLongLong();
    const qsizetype after = o.data_at + o.data_length;
    const qsizetype endobj = pdf.indexOf("endobj", after);
    if (after > pdf.size() || endobj < 0 || pdf.indexOf("endstream", after) != skip_blanks(pdf, after))
        return std::nullopt;
    o.end = endobj + 6;
    return o;
}

} // namespace

char32_t drawn_character(char32_t c)
{
    if (c > 0 && c < 0x20)
        return U' ';
    const auto* e = std::upper_bound(std::begin(equivalents), std::end(equivalents), c,
                                     [](char32_t v, const equivalent& r) { return v < r.first; });
    if (e != std::begin(equivalents) && c <= (e - 1)->last)
        return (e - 1)->ideograph;
    return c;
}

QByteArray with_drawn_characters(const QByteArray& pdf)
{
    const std::optional<xref_table> xref = read_xref(pdf);
    if (!xref)
        return pdf;
    // The maps' objects, each once, in the order they stand in the file.
    static const QRegularExpression reference(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    std::map<qsizetype, std::pair<stream_object, QByteArray>> mended;
    const QString names = QString::fromLatin1(pdf.left(xref->at));
    for (auto refs = reference.globalMatch(names); refs.hasNext();) {
        const qint64 number = refs.next().captured(1).toLongLong();
        const qint64 index = number - xref->first;
        if (index < 0 || index >= qint64(xref->offsets.size()))
            continue;
        const std::optional<stream_object> o = stream_object_at(pdf, number, xref->offsets[index]);
        if (!o || mended.count(o->start))
            continue;
        if (std::optional<QByteArray> cmap = mended_cmap(pdf.mid(o->data_at, o->data_length)))
            mended[o->start] = {*o, QByteArray::number(number) + " 0 obj\n<< /Length "
                                        + QByteArray::number(cmap->size()) + " >>\nstream\n" + *cmap
                                        + pdf.mid(o->data_at + o->data_length, o->end - o->data_at - o->data_length)};
    }
    if (mended.empty())
        return pdf;
    // The file again with the maps replaced, each object after one moved by what it grew.
    QByteArray out;
    out.reserve(pdf.size() + 4096);
    std::vector<std::pair<qsizetype, qsizetype>> shifts; // (old offset from, shift)
    qsizetype copied = 0;
    qsizetype shift = 0;
    for (const auto& [start, replaced] : mended) {
        const auto& [o, bytes] = replaced;
        out += pdf.mid(copied, o.start - copied);
        out += bytes;
        copied = o.end;
        shift += bytes.size() - (o.end - o.start);
        shifts.emplace_back(o.end, shift);
    }
    out += pdf.mid(copied, xref->at - copied);
    const auto moved = [&](qint64 offset) {
        qint64 by = 0;
        for (const auto& [from, s] : shifts)
            if (offset >= from)
                by = s;
        return offset + by;
    };
    const qsizetype new_xref = out.size();
    out += pdf.mid(xref->at, xref->entries_at - xref->at);
    for (std::size_t i = 0; i < xref->offsets.size(); ++i) {
        const qsizetype e = xref->entries_at + qsizetype(i) * 20;
        if (xref->offsets[i] < 0) {
            out += pdf.mid(e, 20);
            continue;
        }
        out += QByteArray::number(moved(xref->offsets[i])).rightJustified(10, '0');
        out += pdf.mid(e + 10, 10);
    }
    const qsizetype after_entries = xref->entries_at + qsizetype(xref->offsets.size()) * 20;
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    out += pdf.mid(after_entries, startxref - after_entries);
    out += "startxref\n" + QByteArray::number(new_xref) + "\n%%EOF\n";
    return out;
}

bool mend_pdf_text(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pdf = in.readAll();
    in.close();
    const QByteArray mended = with_drawn_characters(pdf);
    if (mended == pdf)
        return true;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(mended) == mended.size() && out.commit();
}

} // namespace print
