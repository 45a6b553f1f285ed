/*
 * Maps a name to a function that creates the test object of that name, so nothing is constructed
 * until its entry is called.
 */
#pragma once
// The test classes of the window, by name.

#include <QObject>

#include <map>
#include <string>

namespace vosta::qt::test {

QObject* NewKeyMappingTest();
QObject* NewGridDrawingTest();
QObject* NewMenuBarTest();
QObject* NewWindowTitleTest();
QObject* NewFontMappingTest();
QObject* NewRepaintAndNotifierTest();
QObject* NewStartUpTest();
QObject* NewDialogsTest();
QObject* NewScaledGridTest();
QObject* NewWindowLanguageTest();

// A new test class needs a declaration above and an entry here. Walking the map goes by name in
// sorted order, not in the order written.
inline std::map<std::string, QObject* (*)()> AllTests() {
    return {
        {"KeyMapping", NewKeyMappingTest},   {"GridDrawing", NewGridDrawingTest},
        {"MenuBar", NewMenuBarTest},         {"WindowTitle", NewWindowTitleTest},
        {"FontMapping", NewFontMappingTest}, {"RepaintAndNotifier", NewRepaintAndNotifierTest},
        {"StartUp", NewStartUpTest},         {"Dialogs", NewDialogsTest},
        {"ScaledGrid", NewScaledGridTest},   {"WindowLanguage", NewWindowLanguageTest},
    };
}

}  // namespace vosta::qt::test
