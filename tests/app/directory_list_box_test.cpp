// The directory list box: what it lists, how an entry is opened, and a
// directory that cannot be read or has gone.

#include "app/directory_list_box.h"

#include <filesystem>
#include <stdexcept>

#include <QDir>
#include <QListWidgetItem>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/message_service.h"
#include "tests/app/qstring_printer.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

QString native(const fs::path& path) { return QDir::toNativeSeparators(QString::fromStdString(path.string())); }

// A directory "docs" holding subdirectories in no particular order and a file.
class DirectoryListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sub : {"docs/zeta", "docs/Beta", "docs/alpha/deeper"}) fs::create_directories(tmp.path() / sub);
    tmp.write("docs/readme.txt", "not a directory");
    list.resize(200, 300);
    list.show();
  }

  QListWidgetItem* entry(const QString& text) {
    const auto found = list.findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
  }

  QStringList texts() {
    QStringList all;
    for (int i = 0; i < list.count(); ++i) all << list.item(i)->text();
    return all;
  }

  testing_support::TempDir tmp;
  fs::path docs = tmp.path() / "docs";
  platform::RecordedMessages messages;
  app::DirectoryListBox list{messages};
};

TEST_F(DirectoryListBoxTest, ListsTheAncestorsFromTheRootThenTheDirectoryThenItsSubdirectoriesByName) {
  list.set_path(native(docs));

  QStringList expected;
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
  list.setCurrentItem(entry("zeta"));
  EXPECT_EQ(list.path(), native(docs));

  // A double-click as the window system delivers it: a click, then the second press.
  const QPoint alpha = list.visualItemRect(entry("alpha")).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, alpha);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, alpha);

  EXPECT_EQ(list.path(), native(docs / "alpha"));
  EXPECT_NE(entry("deeper"), nullptr);
  EXPECT_EQ(entry("zeta"), nullptr);
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(DirectoryListBoxTest, EnterOpensTheHighlightedEntryAnAncestorAsWellAsASubdirectory) {
  list.set_path(native(docs / "alpha" / "deeper"));

  list.setCurrentItem(entry("docs"));
  QTest::keyClick(&list, Qt::Key_Return);
  EXPECT_EQ(list.path(), native(docs));

  list.setCurrentItem(entry("Beta"));
  QTest::keyClick(&list, Qt::Key_Enter);
  EXPECT_EQ(list.path(), native(docs / "Beta"));
}

TEST_F(DirectoryListBoxTest, ADirectoryThatCannotBeReadLeavesTheListAsItWas) {
  list.set_path(native(docs));
  const QStringList before = texts();

  EXPECT_THROW(list.set_path(native(docs / "missing")), std::runtime_error);
  EXPECT_THROW(list.set_path(native(docs / "readme.txt")), std::runtime_error);
  EXPECT_EQ(list.path(), native(docs));
  EXPECT_EQ(texts(), before);
}

TEST_F(DirectoryListBoxTest, AnEntryRemovedSinceItWasListedIsReportedWhenOpened) {
  list.set_path(native(docs));
  fs::remove(docs / "zeta");

  list.setCurrentItem(entry("zeta"));
  QTest::keyClick(&list, Qt::Key_Return);

  EXPECT_EQ(list.path(), native(docs));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_NE(messages.texts[0].find((docs / "zeta").string()), std::string::npos) << messages.texts[0];
}

}  // namespace
