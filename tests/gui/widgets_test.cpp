// The unit's editor: what the highlighter colours, and the font of text areas.
#include "GuiTest.h"
#include "MonospaceFont.h"
#include "PascalEditor.h"
#include "PascalHighlighter.h"

#include <QFontDatabase>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>

using tessel::widgets::TPascalEditor;
using tessel::widgets::TPascalHighlighter;

namespace {

// The text with each character replaced by the letter of its colour: k
// keyword, c comment, s string, n number, a attribute, . none; lines kept.
QString Colours(const TPascalEditor& AEditor) {
  // Each block becomes one line of letters: the highlighter's own format objects are compared with
  // every format range that was applied to the block's layout.
  const TPascalHighlighter* H = AEditor.Highlighter();
  QString Out;
  for (QTextBlock B = AEditor.document()->begin(); B.isValid(); B = B.next()) {
    // length() counts the block's trailing separator, so length() - 1 is the visible text; "unit
    // Weather;" gives 13 dots before any range is applied.
    QString Line(B.length() - 1, u'.');
    for (const QTextLayout::FormatRange& R : B.layout()->formats()) {
      // A range whose format equals none of the five stays '?', so an unexpected format makes the
      // comparison fail instead of looking uncoloured.
      QChar Letter = u'?';
      if (R.format == H->KeywordFormat()) Letter = u'k';
      if (R.format == H->CommentFormat()) Letter = u'c';
      if (R.format == H->StringFormat()) Letter = u's';
      if (R.format == H->NumberFormat()) Letter = u'n';
      if (R.format == H->AttributeFormat()) Letter = u'a';
      // The loop stops at Line.size(), so a range that reaches past the block's text cannot write
      // out of bounds.
      for (int I = R.start; I < R.start + R.length && I < Line.size(); ++I) Line[I] = Letter;
    }
    // Spaces are written back as spaces whatever their colour, which is why a comment reads "cc
    // cccc" and not "ccccccc" in the expected strings.
    for (int I = 0; I < Line.size(); ++I) {
      if (B.text()[I] == u' ') Line[I] = u' ';
    }
    // Lines are joined with '\n' and none is added at the end, so one block gives a string with no
    // newline.
    if (!Out.isEmpty()) Out += u'\n';
    Out += Line;
  }
  return Out;
}

}  // namespace

class TWidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  // The true rows mix upper, lower and capitalised spellings, so keyword matching is expected to
  // ignore case.
  void keywords_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("keyword");
    for (const char* W : {"unit", "UNIT", "Begin", "end", "stdcall", "override", "xor", "and", "initialization"}) {
      QTest::newRow(W) << W << true;
    }
    // Near misses (a prefix, an extension such as "initializations", ordinary identifiers) must
    // not count as keywords.
    for (const char* W : {"units", "un", "Result", "Destroy", "string_", "a", "", "zzz", "initializations"}) {
      // The empty word cannot name its own row, so it is given the name "empty".
      QTest::newRow(*W ? W : "empty") << W << false;
    }
  }
  void keywords() {
    QFETCH(QString, word);
    QFETCH(bool, keyword);
    QCOMPARE(TPascalHighlighter::IsKeyword(word), keyword);
  }

  // Traces: "(*)" opens a comment that its own ')' does not close, so the comment runs into the
  // next line up to "*)"; "{$IFDEF X}" is coloured as a comment; "&type" is not taken as the
  // keyword.
  void highlighting_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colours");
    QTest::newRow("declaration") << "unit Weather;" << "kkkk ........";
    QTest::newRow("line comment") << "x := 1; // it's" << ". .. n. cc cccc";
    QTest::newRow("string with quotes and codes") << "s := 'it''s'#13#10;" << ". .. sssssssssssss.";
    QTest::newRow("comment in a string") << "s := '{ // }';" << ". .. ss ss ss.";
    QTest::newRow("attribute") << "    [XmlElementAttribute('Date',False)]" << "    .aaaaaaaaaaaaaaaaaaa.ssssss........";
    QTest::newRow("GUID") << "  ['{0A1B}']" << "  .ssssssss.";
    QTest::newRow("escaped name") << "&type: integer;" << "...... ........";
    QTest::newRow("numbers") << "x := $FF + 1.5e3;" << ". .. nnn . nnnnn.";
    QTest::newRow("brace comment over lines") << "{ a\nb } end" << "c c\nc c kkk";
    QTest::newRow("(*) opens a comment") << "(*) x\ny *) end" << "ccc c\nc cc kkk";
    QTest::newRow("directive") << "{$IFDEF X} begin" << "ccccccc cc kkkkk";
  }
  void highlighting() {
    QFETCH(QString, text);
    QFETCH(QString, colours);
    // Colours are read right after setPlainText, so the highlighting is expected to be finished
    // without running the event loop.
    TPascalEditor Editor;
    Editor.setPlainText(text);
    QCOMPARE(Colours(Editor), colours);
  }

  // Made on a worker and shown: the same colours as text set in place.
  void documentFromAWorker() {
    // The brace comment spans two blocks, so the comment state carried from line to line is
    // compared too.
    const QString Text = "unit A;\n{ one\ntwo }\ninterface\nconst S = 'x';\nend.";
    TPascalEditor InPlace;
    InPlace.setPlainText(Text);
    TPascalEditor Shown;
    std::unique_ptr<QTextDocument> Document;
    // The lambda captures by reference, so Document is written on the worker and read here only
    // after wait() has returned.
    QThread* Worker = QThread::create([&] { Document = TPascalEditor::NewDocument(Text, Shown.font(), Shown.thread()); });
    Worker->start();
    // wait() gives false after 10 s, and the test then stops before it dereferences Document.
    QVERIFY(Worker->wait(10000));
    // The thread from QThread::create has no parent, so it is deleted here once it has finished.
    delete Worker;
    QCOMPARE(Document->thread(), Shown.thread());
    Shown.SetDocument(std::move(Document));
    QCOMPARE(Shown.toPlainText(), Text);
    QCOMPARE(Colours(Shown), Colours(InPlace));
    // Putting in a prepared document must not count as an edit.
    QVERIFY(!Shown.document()->isModified());
    Shown.setPlainText("begin");  // the highlighter went along with the document
    QCOMPARE(Colours(Shown), QString("kkkkk"));
  }

  void monospaceFontMeasuresSo() {
    const QFont Font = tessel::widgets::MonospaceFont(8);
    QCOMPARE(Font.pointSize(), 8);
    QVERIFY(tessel::widgets::IsMonospaced(Font));
    QWidget W;
    W.setFont(Font);
    QVERIFY2(tessel::DrawnMonospaced(&W), qPrintable(tessel::CharacterWidths(&W)));
    // The measurement tells a proportional font from a monospaced one.
    const QFont General = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    W.setFont(General);
    QCOMPARE(tessel::widgets::IsMonospaced(General), tessel::DrawnMonospaced(&W));
  }
};

TESSEL_GUI_TEST_MAIN(TWidgetsTest)
#include "widgets_test.moc"
