#pragma once

// Spellings that the list answers with another row's word but that are words
// of their own in Uzbek text: a check never reports them (as it never reports
// the note rows).

#include <span>
#include <string_view>

// Uzbek words, also as the stem of a word with endings ("holida").
extern const std::span<const std::string_view> WordsOfTheirOwn;

// Words of other languages that Uzbek texts quote: right as they stand only,
// since with endings they are the Uzbek word ("bahtsiz" is a misspelt
// "baxtsiz").
extern const std::span<const std::string_view> QuotedWords;

// Whether `stem` (in the list's letters), the whole word or with endings
// after it, is a word of its own.
bool IsWordOfItsOwn(std::string_view stem, bool withEndings);
