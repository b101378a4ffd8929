#pragma once

#include <span>
#include <string_view>

// Spellings that the list answers with another row's word but that are words
// of their own in Uzbek text: a check never reports them (as it never reports
// the note rows). In the list's letters.
extern const std::span<const std::string_view> WordsOfTheirOwn;

bool IsWordOfItsOwn(std::string_view listForm);
