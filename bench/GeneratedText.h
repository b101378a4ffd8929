#pragma once

// The benchmarks' Uzbek text, the same for each of them.
#include "WordList.h"

#include <random>
#include <string>
#include <vector>

// Words an Uzbek text is mostly made of and the list's own words, with and
// without endings; now and then (one in `wrongIn` of the list's words) a list
// word has the wrong letter.
inline std::string generatedText(std::size_t bytes, unsigned wrongIn = 100)
{
    const std::vector<std::string> common = {
        "va",          "bu",          "bilan",   "uchun",   "ham",    "bir",        "u",
        "men",         "biz",         "siz",     "ular",    "emas",   "edi",        "bo\u02BBladi",
        "kerak",       "mumkin",      "fayl",    "oyna",    "dastur", "sozlamalar", "ko\u02BBrsatish",
        "ochish",      "saqlash",     "nusxa",   "tanlang", "yangi",  "eski",       "katta",
        "kichik",      "shu",         "shunday", "lekin",   "chunki", "agar",       "qilish",
        "o\u2018zbek", "tili",        "kitob",   "maktab",  "bola",   "ota",        "ona",
        "uy",          "yo\u2019l",   "shahar",  "qishloq", "ish",    "vaqt",       "kun",
        "yil",         "odam",        "so'z",    "gap",     "matn",   "sahifa",     "rasm",
        "tugma",       "ro\u02BByxat"};
    const std::vector<std::string> endings = {"",    "",     "",  "lar", "ni",    "ga",   "da",
                                              "dan", "ning", "i", "si",  "larni", "imiz", "laridan"};
    std::vector<std::string> rightWords, wrongWords;
    for (const WordListRow &row : WordList) {
        const std::string_view right = row.ResultText.substr(0, row.ResultText.find(' '));
        rightWords.emplace_back(right);
        for (std::string_view spelling : row.AcceptedSpellings) {
            if (spelling != right)
                wrongWords.emplace_back(spelling);
        }
    }
    std::mt19937 random(16);
    std::string text;
    text.reserve(bytes + 256);
    std::size_t inLine = 0;
    while (text.size() < bytes) {
        // A quarter of the words are the list's; one in `wrongIn` of those is wrong.
        std::string word = random() % 4 != 0         ? common[random() % common.size()]
                           : random() % wrongIn != 0 ? rightWords[random() % rightWords.size()]
                                                     : wrongWords[random() % wrongWords.size()];
        word += endings[random() % endings.size()];
        if (inLine == 0)
            word[0] = static_cast<char>(word[0] >= 'a' && word[0] <= 'z' ? word[0] - 'a' + 'A' : word[0]);
        text += word;
        if (++inLine == 12) {
            text += ".\n";
            inLine = 0;
        } else {
            text += random() % 9 == 0 ? ", " : " ";
        }
    }
    return text;
}

// The same words as Markdown: paragraphs between headings, list items, quotes
// and fenced code, each block a few lines.
inline std::string generatedMarkdown(std::size_t bytes, unsigned wrongIn = 100)
{
    const std::string prose = generatedText(bytes, wrongIn);
    std::string text;
    text.reserve(bytes + bytes / 8);
    std::size_t line = 0;
    for (std::size_t at = 0; at < prose.size(); ++line) {
        std::size_t end = prose.find('\n', at);
        end = end == std::string::npos ? prose.size() : end + 1;
        const std::string_view content(prose.data() + at, end - at);
        switch (line % 12) {
        case 0: text += "\n## "; break;
        case 1: text += "\n"; break;
        case 4: text += "\n- "; break;
        case 5: text += "- "; break;
        case 6: text += "\n> "; break;
        case 8: text += "\n```\n"; break;
        default: break;
        }
        text += content;
        if (line % 12 == 8)
            text += "```\n";
        at = end;
    }
    return text;
}
