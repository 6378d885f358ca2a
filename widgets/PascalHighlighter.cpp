/*
 * Colours a Pascal unit one line (text block) at a time. highlightBlock walks the line left to
 * right, picking the token kind from the character under the cursor and setting a format over that
 * token's span. A comment still open at the line's end is recorded as the block state, and the
 * next line resumes inside it through Comment. Keywords are found by a case-insensitive binary
 * search over the sorted table, and the five formats are built once in the constructor.
 */
#include "PascalHighlighter.h"

#include <QColor>
#include <QFont>

#include <algorithm>
#include <array>
#include <string_view>

namespace tessel::widgets {

namespace {

// Reserved words, and the directives a unit's declarations use, in lower case
// and sorted: looked up by binary search.
constexpr std::array<std::string_view, 75> Keywords{
    "and", "array", "as", "asm", "begin", "case", "class", "const", "constructor", "destructor",
    "dispinterface", "div", "do", "downto", "else", "end", "except", "exports", "file",
    "finalization", "finally", "for", "function", "goto", "if", "implementation", "in", "inherited",
    "initialization", "inline", "interface", "is", "label", "library", "mod", "nil", "not",
    "object", "of", "or", "out", "overload", "override", "packed", "private", "procedure",
    "program", "property", "protected", "public", "published", "raise", "record", "reintroduce",
    "repeat", "resourcestring", "set", "shl", "shr", "stdcall", "strict", "string", "then",
    "threadvar", "to", "try", "type", "unit", "until", "uses", "var", "virtual", "while", "with",
    "xor"};

bool IsIdentifierStart(QChar C) { return C.isLetter() || C == u'_'; }
bool IsIdentifierPart(QChar C) { return C.isLetterOrNumber() || C == u'_'; }

// -1, 0 or 1 as AWord sorts before, with or after AKeyword, ASCII letter case ignored.
int CompareWord(QStringView AWord, std::string_view AKeyword) {
  // Only ASCII capitals are folded, so the table must stay lower case: "Begin" against "begin"
  // gives 0, and "beg" against "begin" runs out first and gives -1.
  const qsizetype N = std::min<qsizetype>(AWord.size(), static_cast<qsizetype>(AKeyword.size()));
  for (qsizetype I = 0; I < N; ++I) {
    char16_t C = AWord[I].unicode();
    if (C >= u'A' && C <= u'Z') C = static_cast<char16_t>(C - u'A' + u'a');
    const auto K = static_cast<char16_t>(AKeyword[static_cast<std::size_t>(I)]);
    if (C != K) return C < K ? -1 : 1;
  }
  if (AWord.size() == static_cast<qsizetype>(AKeyword.size())) return 0;
  return AWord.size() < static_cast<qsizetype>(AKeyword.size()) ? -1 : 1;
}

bool Contains(const decltype(Keywords)& AList, QStringView AWord) {
  // lower_bound finds the first keyword not sorting before AWord. This only works while Keywords
  // is sorted in the order CompareWord defines.
  const auto It = std::lower_bound(AList.begin(), AList.end(), AWord,
                                   [](std::string_view K, QStringView W) { return CompareWord(W, K) > 0; });
  return It != AList.end() && CompareWord(AWord, *It) == 0;
}

QTextCharFormat Format(const QColor& AColour, bool ABold = false, bool AItalic = false) {
  QTextCharFormat F;
  F.setForeground(AColour);
  if (ABold) F.setFontWeight(QFont::Bold);
  if (AItalic) F.setFontItalic(true);
  return F;
}

}  // namespace

TPascalHighlighter::TPascalHighlighter(QTextDocument* ADocument)
    : QSyntaxHighlighter(ADocument),
      FKeyword(Format(QColor(0x00, 0x00, 0x80), true)),
      FComment(Format(QColor(0x00, 0x80, 0x00), false, true)),
      FString(Format(QColor(0xA3, 0x15, 0x15))),
      FNumber(Format(QColor(0x00, 0x80, 0x80))),
      FAttribute(Format(QColor(0x80, 0x00, 0x80))) {}

bool TPascalHighlighter::IsKeyword(QStringView AWord) {
  // The table's words are 2 to 14 letters long ("as" up to "initialization"), so other lengths are
  // rejected before the search.
  if (AWord.size() < 2 || AWord.size() > 14) return false;
  return Contains(Keywords, AWord);
}

qsizetype TPascalHighlighter::Comment(const QString& AText, qsizetype AStart, qsizetype AFrom, TState AState) {
  // AFrom lies past the opening sign, so "(*)" is not closed by its own star.
  const QStringView Close = AState == stBraceComment ? QStringView(u"}") : QStringView(u"*)");
  const qsizetype End = AText.indexOf(Close, AFrom);
  // With no closer, the rest of the line is comment. Storing AState makes the next block continue
  // inside it.
  if (End < 0) {
    setFormat(static_cast<int>(AStart), static_cast<int>(AText.size() - AStart), FComment);
    setCurrentBlockState(AState);
    return AText.size();
  }
  const qsizetype After = End + Close.size();
  setFormat(static_cast<int>(AStart), static_cast<int>(After - AStart), FComment);
  return After;
}

void TPascalHighlighter::highlightBlock(const QString& AText) {
  // The default state is stCode; Comment overwrites it when a comment stays open.
  setCurrentBlockState(stCode);
  const qsizetype Size = AText.size();
  qsizetype I = 0;
  const int Previous = previousBlockState();
  // The first block's previous state is -1, which matches neither comment state.
  if (Previous == stBraceComment || Previous == stParenComment) {
    I = Comment(AText, 0, 0, static_cast<TState>(Previous));
  }
  // An attribute stands first on its line: "[Name(...)]".
  bool AttributeName = false;
  {
    // The leading-bracket check runs after any carried-over comment, so "*) [X]" still counts.
    qsizetype First = I;
    while (First < Size && AText[First].isSpace()) ++First;
    AttributeName = First < Size && AText[First] == u'[';
  }
  while (I < Size) {
    const QChar C = AText[I];
    // A "//" comment takes the rest of the line and leaves the state at stCode.
    if (C == u'/' && I + 1 < Size && AText[I + 1] == u'/') {
      setFormat(static_cast<int>(I), static_cast<int>(Size - I), FComment);
      return;
    }
    if (C == u'{') {
      I = Comment(AText, I, I + 1, stBraceComment);
    } else if (C == u'(' && I + 1 < Size && AText[I + 1] == u'*') {
      I = Comment(AText, I, I + 2, stParenComment);
    } else if (C == u'\'' || C == u'#') {
      // A string: quoted parts ('' stands for one quote) and #nn character codes.
      const qsizetype Start = I;
      // Adjacent parts join into one span: 'a'#13#10'b' is coloured as a single string.
      while (I < Size && (AText[I] == u'\'' || AText[I] == u'#')) {
        if (AText[I] == u'#') {
          ++I;
          while (I < Size && (AText[I].isLetterOrNumber() || AText[I] == u'$')) ++I;
          continue;
        }
        ++I;
        while (I < Size) {
          if (AText[I] == u'\'') {
            // A doubled quote, as in 'it''s', stays inside the string. An unclosed quote runs to
            // the end of the line without changing the state.
            if (I + 1 < Size && AText[I + 1] == u'\'') {
              I += 2;
              continue;
            }
            ++I;
            break;
          }
          ++I;
        }
      }
      setFormat(static_cast<int>(Start), static_cast<int>(I - Start), FString);
      AttributeName = false;
    } else if (IsIdentifierStart(C)) {
      const qsizetype Start = I;
      while (I < Size && IsIdentifierPart(AText[I])) ++I;
      const QStringView Word = QStringView(AText).sliced(Start, I - Start);
      // Only the first identifier after the bracket is coloured as an attribute. In "[Test(1)]",
      // '(' would clear the flag anyway.
      if (AttributeName) {
        setFormat(static_cast<int>(Start), static_cast<int>(I - Start), FAttribute);
      } else if (IsKeyword(Word) && (Start == 0 || AText[Start - 1] != u'&')) {
        setFormat(static_cast<int>(Start), static_cast<int>(I - Start), FKeyword);
      }
      AttributeName = false;
    } else if (C.isDigit() || (C == u'$' && I + 1 < Size && AText[I + 1].isLetterOrNumber())) {
      const qsizetype Start = I++;
      while (I < Size && (AText[I].isLetterOrNumber() || AText[I] == u'.')) ++I;
      setFormat(static_cast<int>(Start), static_cast<int>(I - Start), FNumber);
      AttributeName = false;
    } else {
      // Spaces and '[' leave the attribute flag pending, so "[ Name]" is still recognised. Any
      // other character ends it.
      if (!C.isSpace() && C != u'[') AttributeName = false;
      ++I;
    }
  }
}

}  // namespace tessel::widgets
