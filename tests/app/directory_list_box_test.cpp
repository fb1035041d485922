// The directory list box: what it lists, how an entry is opened, and a
// directory that cannot be read or has gone.

#include "app/directory_list_box.h"

#include <filesystem>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidgetItem>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "app/folder_icons.h"
#include "platform/message_service.h"
#include "tests/app/qstring_printer.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Goes through UTF-8 so that Japanese names survive whatever the locale, and uses the system's
// separators because the results are compared with what the box's path() returns.
QString native(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return QDir::toNativeSeparators(
      QString::fromUtf8(reinterpret_cast<const char*>(utf8.data()), static_cast<qsizetype>(utf8.size())));
}

// A directory "docs" holding subdirectories in no particular order and a file.
class DirectoryListBoxTest : public ::testing::Test {
 protected:
  // "Beta" is there for the sorting: a comparison by character code would put it before "alpha".
  // "deeper" gives "alpha" something to list once opened, and the file must never appear. The box
  // is shown at a fixed size because some tests click at positions in it.
  void SetUp() override {
    for (const char* sub : {"docs/zeta", "docs/Beta", "docs/alpha/deeper"}) fs::create_directories(tmp.path() / sub);
    tmp.write("docs/readme.txt", "not a directory");
    list.resize(200, 300);
    list.show();
  }

  // Searches the ancestors as well as the subdirectories; null when no row bears the text.
  QListWidgetItem* entry(const QString& text) {
    const auto found = list.findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
  }

  QStringList texts() {
    QStringList all;
    for (int i = 0; i < list.count(); ++i) all << list.item(i)->text();
    return all;
  }

  // The order of these members matters: `docs` is built from `tmp`, and `list` is handed
  // `messages`, which is therefore built before it and destroyed after it.
  testing_support::TempDir tmp;
  fs::path docs = tmp.path() / "docs";
  platform::RecordedMessages messages;
  app::DirectoryListBox list{messages};
};

TEST_F(DirectoryListBoxTest, ListsTheAncestorsFromTheRootThenTheDirectoryThenItsSubdirectoriesByName) {
  list.set_path(native(docs));

  QStringList expected;
  // Works out the ancestors independently of the box by climbing from "docs": for /tmp/x/docs the
  // rows are "/", "tmp", "x", "docs" and then the three subdirectories. The root is added after
  // the loop, by its full path.
  QDir walker(QString::fromStdString(docs.string()));
  while (!walker.isRoot()) {
    expected.prepend(walker.dirName());
    walker.cdUp();
  }
  expected.prepend(QDir::toNativeSeparators(walker.absolutePath()));
  expected << "alpha" << "Beta" << "zeta";
  EXPECT_EQ(texts(), expected);
  EXPECT_EQ(list.path(), native(docs));
  ASSERT_NE(list.currentItem(), nullptr);
  EXPECT_EQ(list.currentItem()->text(), "docs");
}

TEST_F(DirectoryListBoxTest, ADoubleClickOpensTheEntryAndAHighlightAloneDoesNot) {
  list.set_path(native(docs));
  // Moving the highlight must leave the opened directory as it is; only the double-click below may
  // change it.
  list.setCurrentItem(entry("zeta"));
  EXPECT_EQ(list.path(), native(docs));

  // A double-click as the window system delivers it: a click, then the second press.
  const QPoint alpha = list.visualItemRect(entry("alpha")).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, alpha);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, alpha);

  EXPECT_EQ(list.path(), native(docs / "alpha"));
  EXPECT_NE(entry("deeper"), nullptr);
  // "zeta" lies beside "alpha", not below it, so it must go from the list once "alpha" is opened.
  EXPECT_EQ(entry("zeta"), nullptr);
  EXPECT_TRUE(messages.texts.empty());
}

// Return and the keypad's Enter are separate keys in Qt, so each opens one entry. The second step
// needs the first to have listed "docs" anew, since "Beta" is no row while "deeper" is open.
TEST_F(DirectoryListBoxTest, EnterOpensTheHighlightedEntryAnAncestorAsWellAsASubdirectory) {
  list.set_path(native(docs / "alpha" / "deeper"));

  list.setCurrentItem(entry("docs"));
  QTest::keyClick(&list, Qt::Key_Return);
  EXPECT_EQ(list.path(), native(docs));

  list.setCurrentItem(entry("Beta"));
  QTest::keyClick(&list, Qt::Key_Enter);
  EXPECT_EQ(list.path(), native(docs / "Beta"));
}

// The name has to survive the way from the directory into the row's text and back into a path,
// both for the opened entry and for the one listed below it.
TEST_F(DirectoryListBoxTest, ADirectoryNamedInJapaneseOpensAndListsItsSubdirectories) {
  const fs::path japanese = docs / fs::path(u8"入力");
  fs::create_directories(japanese / fs::path(u8"出力"));
  list.set_path(native(docs));

  list.setCurrentItem(entry(QString::fromUtf8("入力")));
  QTest::keyClick(&list, Qt::Key_Return);

  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(list.path(), native(japanese));
  EXPECT_NE(entry(QString::fromUtf8("出力")), nullptr);
}

TEST_F(DirectoryListBoxTest, ADirectoryThatCannotBeReadLeavesTheListAsItWas) {
  list.set_path(native(docs));
  const QStringList before = texts();

  // One path does not exist and the other is a file. Either must throw before the box changes its
  // path or its rows, which the comparison with `before` shows.
  EXPECT_THROW(list.set_path(native(docs / "missing")), std::runtime_error);
  EXPECT_THROW(list.set_path(native(docs / "readme.txt")), std::runtime_error);
  EXPECT_EQ(list.path(), native(docs));
  EXPECT_EQ(texts(), before);
}

// The box says in Japanese which directory and why, whatever the locale.
TEST_F(DirectoryListBoxTest, ADirectoryThatCannotBeReadIsNamedWithItsCause) {
  const struct {
    const char* name;
    const char* cause;
  } cases[] = {
      {"missing", "そのようなファイルやディレクトリはありません"},
      {"readme.txt", "ディレクトリではありません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      list.set_path(native(docs / c.name));
      // Reached only when set_path returns without throwing, which would otherwise let the case
      // pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      // The whole text is compared: a heading, a carriage return, then the path and the cause
      // after a colon.
      EXPECT_EQ(std::string(error.what()),
                "ディレクトリを読み込めません\r" + (docs / c.name).string() + ": " + c.cause);
    }
  }
}

TEST_F(DirectoryListBoxTest, AnEntryRemovedSinceItWasListedIsReportedWhenOpenedAndTheListReadAnew) {
  list.set_path(native(docs));
  fs::remove(docs / "zeta");
  // "gamma" is made after the listing, so it can appear only if the box reads the directory again.
  // Opening by key reports the vanished entry through the message service, where a direct set_path
  // throws.
  fs::create_directory(docs / "gamma");

  list.setCurrentItem(entry("zeta"));
  QTest::keyClick(&list, Qt::Key_Return);

  EXPECT_EQ(list.path(), native(docs));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_NE(messages.texts[0].find((docs / "zeta").string()), std::string::npos) << messages.texts[0];
  EXPECT_EQ(entry("zeta"), nullptr);
  EXPECT_NE(entry("gamma"), nullptr);
  ASSERT_NE(list.currentItem(), nullptr);
  EXPECT_EQ(list.currentItem()->text(), "docs");
}

// Whatever is clicked, something stays highlighted: a click on no entry
// leaves the highlight where it was.
TEST_F(DirectoryListBoxTest, AClickOnNoEntryLeavesTheHighlightOnTheOpenedDirectory) {
  list.set_path(native(docs));
  const QRect last = list.visualItemRect(list.item(list.count() - 1));
  const QPoint below(last.center().x(), last.bottom() + 20);
  // Makes sure the point really misses every row; otherwise the clicks below would test something
  // else.
  ASSERT_FALSE(list.indexAt(below).isValid());
  // Ctrl with a click takes the selection off a selected entry in an ordinary Qt single-selection
  // list, so the third case would leave nothing highlighted if the box did not prevent it.
  const struct {
    Qt::KeyboardModifiers modifiers;
    QString on;
  } clicks[] = {{Qt::NoModifier, {}}, {Qt::ControlModifier, {}}, {Qt::ControlModifier, "docs"}};
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.on.isEmpty() ? "below the last entry" : "on the opened directory");
    const QPoint at = click.on.isEmpty() ? below : list.visualItemRect(entry(click.on)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, click.modifiers, at);
    ASSERT_EQ(list.selectedItems().size(), 1);
    EXPECT_EQ(list.selectedItems().front()->text(), "docs");
    EXPECT_EQ(list.currentItem()->text(), "docs");
  }
  EXPECT_EQ(list.path(), native(docs));
}

// A fixed size, a pixel ratio of 1 and one pixel format make two icons comparable pixel by pixel,
// whatever the screen.
QImage icon_image(const QIcon& icon) { return icon.pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32); }

TEST_F(DirectoryListBoxTest, TheOpenedDirectoryAndItsAncestorsShowAnOpenFolderItsSubdirectoriesAClosedOne) {
  list.set_path(native(docs / "alpha"));
  const QImage open = icon_image(app::folder_icon(app::Folder::open));
  const QImage closed = icon_image(app::folder_icon(app::Folder::closed));

  const int opened_row = list.row(entry("alpha"));
  // At least one ancestor must stand above the opened directory, so that the loop checks an
  // ancestor's icon as well.
  ASSERT_GE(opened_row, 1);
  for (int row = 0; row < list.count(); ++row) {
    SCOPED_TRACE(list.item(row)->text().toStdString());
    EXPECT_EQ(icon_image(list.item(row)->icon()), row <= opened_row ? open : closed);
  }
  // Shows that a subdirectory row follows, so the loop has also met a closed folder.
  EXPECT_EQ(list.item(opened_row + 1)->text(), "deeper");

  // Plainly unlike: a good part of the pixels differ.
  int differing = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) differing += open.pixel(x, y) != closed.pixel(x, y);
  }
  // Of the 256 pixels at least 64 must differ; without this the icon checks above could pass with
  // two nearly equal pictures.
  EXPECT_GE(differing, 16 * 16 / 4);
}

// The current entry of a list that has the focus stands out in the
// highlight colour; in a list without the focus it does not, so the focus
// can be told apart. Arrow keys move the highlighted entry.
class DirectoryListFocusTest : public DirectoryListBoxTest {
 protected:
  // The base class shows the list as a window of its own. Here it moves into a window beside a
  // button, which gives the focus another place to be. The window must become active, since a
  // widget in an inactive window does not have the focus.
  void SetUp() override {
    DirectoryListBoxTest::SetUp();
    list.hide();
    auto* layout = new QVBoxLayout(&window);
    list.setParent(&window);
    layout->addWidget(&list);
    list.show();
    layout->addWidget(&other);
    window.resize(220, 340);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    list.set_path(native(docs));
  }
  // A QWidget deletes its children when destroyed, and `window` goes before the base class's
  // `list`. Without this the list, a plain member, would be deleted by the window and then
  // destroyed again.
  void TearDown() override { list.setParent(nullptr); }

  // Pixels of the palette's highlight colour in the entry as drawn now.
  int highlight_pixels(const QString& text) {
    const QImage shot = list.viewport()->grab().toImage();
    const QRect place = list.visualItemRect(entry(text));
    const qreal scale = shot.devicePixelRatio();
    // Asks for the active colour whatever the list's state, so the same colour is counted with and
    // without the focus.
    const QColor highlight = list.palette().color(QPalette::Active, QPalette::Highlight);
    int found = 0;
    // Row positions are in logical pixels and the picture in device pixels. QRect's bottom is
    // inclusive, hence the 1 added: a row from 20 to 39 at scale 2 covers 40 to 79.
    for (int y = int(place.top() * scale); y < int((place.bottom() + 1) * scale); ++y) {
      for (int x = int(place.left() * scale); x < int((place.right() + 1) * scale); ++x) {
        found += QColor(shot.pixel(x, y)) == highlight;
      }
    }
    return found;
  }

  QWidget window;
  QPushButton other{QStringLiteral("other")};
};

TEST_F(DirectoryListFocusTest, TheHighlightShowsWhereTheFocusIs) {
  other.setFocus();
  ASSERT_FALSE(list.hasFocus());
  // "docs" is still the current entry here, so the missing colour comes from the focus alone.
  EXPECT_EQ(highlight_pixels("docs"), 0);

  list.setFocus();
  ASSERT_TRUE(list.hasFocus());
  EXPECT_GT(highlight_pixels("docs"), 0);

  // The row after "docs" is its first subdirectory. The highlight must move there while the opened
  // directory, checked last, stays the same.
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(list.currentItem()->text(), "alpha");
  EXPECT_GT(highlight_pixels("alpha"), 0);
  EXPECT_EQ(highlight_pixels("docs"), 0);
  EXPECT_EQ(list.path(), native(docs));
}

}  // namespace
