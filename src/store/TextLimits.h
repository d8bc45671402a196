#pragma once

// How many characters each kind of free text may hold. Each limit fits the text's column (a
// TEXT column holds any of them), the spreadsheet cell a document may print it in (a cell
// holds at most 32,767 characters) and the field that shows it. The screens hold their fields
// to these limits through Fields::limitText.
namespace TextLimits {

// What one spreadsheet cell can hold.
constexpr int kSpreadsheetCell = 32767;

// Codes typed by hand: document numbers, phones, nicks, the provider's invoice number, the
// billing values.
constexpr int kCode = 30;
// One line of text: names, addresses, e-mail addresses, descriptions of the price list,
// passwords.
constexpr int kLine = 255;
// A text of several lines: the description of a job or a sale, observations.
constexpr int kNote = 1000;

static_assert(kCode < kLine && kLine < kNote && kNote <= kSpreadsheetCell,
              "every free text fits a spreadsheet cell");

} // namespace TextLimits
