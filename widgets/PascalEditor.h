// A text area for a Pascal unit: monospaced, coloured, with line numbers.
#pragma once

#include <QPlainTextEdit>

#include <memory>

class QThread;

namespace tessel::widgets {

class TPascalHighlighter;

class TPascalEditor : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TPascalEditor(QWidget* AParent = nullptr);

  // A document for the editor that holds AText (line breaks as '\n') in
  // AFont, coloured. It may be made on any thread; it is handed to AThread,
  // the editor's, so that a large unit is laid out and coloured on a worker.
  static std::unique_ptr<QTextDocument> NewDocument(const QString& AText, const QFont& AFont, QThread* AThread);
  // Shows ADocument, made by NewDocument, instead of the text shown so far.
  void SetDocument(std::unique_ptr<QTextDocument> ADocument);

  TPascalHighlighter* Highlighter() const { return FHighlighter; }
  // The area left of the text that shows the line numbers.
  QWidget* LineNumbers() const { return FLineNumbers; }
  int LineNumbersWidth() const;
  // Puts the caret at the start of line ALine (1-based, kept within the
  // text) and shows it in the middle of the view.
  void GoToLine(int ALine);
  // The 1-based line the caret is on.
  int CurrentLine() const;

 protected:
  void resizeEvent(QResizeEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;

 private:
  friend class TLineNumberArea;
  void PaintLineNumbers(QPaintEvent* AEvent);
  void UpdateMargins();
  void ScrollLineNumbers(const QRect& ARect, int ADy);

  TPascalHighlighter* FHighlighter;
  QWidget* FLineNumbers;
};

}  // namespace tessel::widgets
