// Colours the Object Pascal of a generated unit: reserved words, comments,
// strings, numbers and attributes.
#pragma once

#include <QStringView>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace tessel::widgets {

class TPascalHighlighter : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  // What a block ends in, kept as its state: the next block goes on with it.
  enum TState : int { stCode = 0, stBraceComment = 1, stParenComment = 2 };

  explicit TPascalHighlighter(QTextDocument* ADocument);

  // True for a reserved word or a directive of the unit's declarations,
  // letter case ignored.
  static bool IsKeyword(QStringView AWord);

  const QTextCharFormat& KeywordFormat() const { return FKeyword; }
  const QTextCharFormat& CommentFormat() const { return FComment; }
  const QTextCharFormat& StringFormat() const { return FString; }
  const QTextCharFormat& NumberFormat() const { return FNumber; }
  const QTextCharFormat& AttributeFormat() const { return FAttribute; }

 protected:
  void highlightBlock(const QString& AText) override;

 private:
  // Colours a comment from AStart to its end (looked for from AFrom on), or
  // to the end of the line in AState; returns where the code goes on.
  qsizetype Comment(const QString& AText, qsizetype AStart, qsizetype AFrom, TState AState);

  QTextCharFormat FKeyword;
  QTextCharFormat FComment;
  QTextCharFormat FString;
  QTextCharFormat FNumber;
  QTextCharFormat FAttribute;
};

}  // namespace tessel::widgets
