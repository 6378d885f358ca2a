/*
 * A plain-text editor with Pascal highlighting and a line-number strip in its left viewport
 * margin. TLineNumberArea is a child widget that asks the editor for its width and leaves its
 * painting to the editor. The editor keeps the margin in step with the block count and the font,
 * and scrolls or repaints the strip on updateRequest. NewDocument builds a highlighted document
 * away from any editor, and SetDocument installs it and takes ownership.
 */
#include "PascalEditor.h"

#include "PascalHighlighter.h"

#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QThread>

namespace tessel::widgets {

namespace {
constexpr int Padding = 4;
}

class TLineNumberArea : public QWidget {
 public:
  explicit TLineNumberArea(TPascalEditor* AEditor) : QWidget(AEditor), FEditor(AEditor) {
    setObjectName(QStringLiteral("LineNumbers"));
  }
  QSize sizeHint() const override { return {FEditor->LineNumbersWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* AEvent) override { FEditor->PaintLineNumbers(AEvent); }

 private:
  TPascalEditor* FEditor;
};

TPascalEditor::TPascalEditor(QWidget* AParent)
    : QPlainTextEdit(AParent), FHighlighter(new TPascalHighlighter(document())),
      FLineNumbers(new TLineNumberArea(this)) {
  connect(this, &QPlainTextEdit::blockCountChanged, this, &TPascalEditor::UpdateMargins);
  connect(this, &QPlainTextEdit::updateRequest, this, &TPascalEditor::ScrollLineNumbers);
  UpdateMargins();
}

// Moving the document also moves its children, the highlighter among them, to AThread.
std::unique_ptr<QTextDocument> TPascalEditor::NewDocument(const QString& AText, const QFont& AFont,
                                                          QThread* AThread) {
  auto Document = std::make_unique<QTextDocument>();
  Document->setDocumentLayout(new QPlainTextDocumentLayout(Document.get()));
  Document->setDefaultFont(AFont);
  // Attached while the document is empty, it colours the text as it comes,
  // here, rather than later on the editor's thread.
  new TPascalHighlighter(Document.get());
  Document->setPlainText(AText);
  Document->setModified(false);
  Document->moveToThread(AThread);
  return Document;
}

void TPascalEditor::SetDocument(std::unique_ptr<QTextDocument> ADocument) {
  // The first document belongs to the text area, which lets it go itself.
  std::unique_ptr<QTextDocument> Old(document()->parent() == this ? document() : nullptr);
  ADocument->setParent(this);
  QTextDocument* New = ADocument.release();
  setDocument(New);
  // The highlighter was made by NewDocument as a child of the document.
  FHighlighter = New->findChild<TPascalHighlighter*>();
  UpdateMargins();
}

int TPascalEditor::LineNumbersWidth() const {
  int Digits = 1;
  // 1234 blocks: 1234, 123, 12, 1 gives 4 digits; 5 blocks gives 1, raised to 3 so the margin does
  // not jump for short texts. An empty editor counts as one block.
  for (int Count = std::max(1, blockCount()); Count >= 10; Count /= 10) ++Digits;
  Digits = std::max(Digits, 3);
  return 2 * Padding + fontMetrics().horizontalAdvance(QLatin1Char('9')) * Digits;
}

void TPascalEditor::UpdateMargins() { setViewportMargins(LineNumbersWidth(), 0, 0, 0); }

void TPascalEditor::ScrollLineNumbers(const QRect& ARect, int ADy) {
  if (ADy != 0) {
    FLineNumbers->scroll(0, ADy);
  } else {
    FLineNumbers->update(0, ARect.y(), FLineNumbers->width(), ARect.height());
  }
  // A request that covers the whole viewport can follow a change in the block count, so the margin
  // width is recomputed.
  if (ARect.contains(viewport()->rect())) UpdateMargins();
}

void TPascalEditor::resizeEvent(QResizeEvent* AEvent) {
  QPlainTextEdit::resizeEvent(AEvent);
  const QRect Area = contentsRect();
  // The strip sits at the left of the contents rectangle, inside the margin that UpdateMargins
  // reserved.
  FLineNumbers->setGeometry(Area.left(), Area.top(), LineNumbersWidth(), Area.height());
}

void TPascalEditor::changeEvent(QEvent* AEvent) {
  QPlainTextEdit::changeEvent(AEvent);
  // Both the margin width and the strip's digits depend on the font.
  if (AEvent->type() == QEvent::FontChange) {
    FLineNumbers->setFont(font());
    UpdateMargins();
    const QRect Area = contentsRect();
    FLineNumbers->setGeometry(Area.left(), Area.top(), LineNumbersWidth(), Area.height());
  }
}

void TPascalEditor::PaintLineNumbers(QPaintEvent* AEvent) {
  QPainter Painter(FLineNumbers);
  Painter.fillRect(AEvent->rect(), palette().color(QPalette::Window));
  Painter.setPen(palette().color(QPalette::PlaceholderText));
  Painter.setFont(font());
  const int Width = FLineNumbers->width() - Padding;
  const int Height = fontMetrics().height();
  QTextBlock Block = firstVisibleBlock();
  // The top of the first visible block in viewport coordinates; each later block starts at the
  // bottom of the one before.
  int Top = qRound(blockBoundingGeometry(Block).translated(contentOffset()).top());
  while (Block.isValid() && Top <= AEvent->rect().bottom()) {
    const int Bottom = Top + qRound(blockBoundingRect(Block).height());
    // Only blocks that reach into the repainted area are drawn, and hidden blocks are skipped
    // without losing their place in the numbering.
    if (Block.isVisible() && Bottom >= AEvent->rect().top()) {
      Painter.drawText(0, Top, Width, Height, Qt::AlignRight, QString::number(Block.blockNumber() + 1));
    }
    Block = Block.next();
    Top = Bottom;
  }
}

void TPascalEditor::GoToLine(int ALine) {
  const QTextBlock Block = document()->findBlockByNumber(std::clamp(ALine, 1, blockCount()) - 1);
  QTextCursor Cursor(Block);
  setTextCursor(Cursor);
  centerCursor();
}

int TPascalEditor::CurrentLine() const { return textCursor().blockNumber() + 1; }

}  // namespace tessel::widgets
