#pragma once

#include "FKDesktopDocument.h"
#include "FKDocumentDatabase.h"
#include "ProcessEventsUntil.h"
#include "ScratchFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// A document over a file of the test's own, made by `prepare` before the document opens it, and the
// sheets and alerts its menu items bring up.
class DocumentSheets : public ::testing::Test {
protected:
    void open(const std::function<void()>& prepare = {}) {
        if (prepare) {
            FKDocumentDatabase made(path);
            prepare();
        }
        document = std::make_unique<FKDesktopDocument>(path);
        document->content()->show();
    }
    ~DocumentSheets() override { document.reset(); }

    // The visible sheet or alert of that class, once it shows.
    template <class Dialog> Dialog* shown() {
        auto find = [] {
            for (QWidget* widget : QApplication::allWidgets())
                if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible())
                    return dialog;
            return static_cast<Dialog*>(nullptr);
        };
        processEventsUntil([&] { return find() != nullptr; });
        return find();
    }
    static void press(QDialog* sheet, QDialogButtonBox::StandardButton which) {
        sheet->findChild<QDialogButtonBox*>()->button(which)->click();
    }
    // OK on the sheet brings an alert with the text and, once it is closed, leaves the sheet up.
    void expectRefusal(QDialog* sheet, const QString& text) {
        press(sheet, QDialogButtonBox::Ok);
        QMessageBox* alert = shown<QMessageBox>();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->text(), text);
        alert->accept();
        EXPECT_TRUE(sheet->isVisible());
    }
    // Answers the visible alert with the button of that text.
    void answer(const QString& text) {
        QMessageBox* alert = shown<QMessageBox>();
        ASSERT_NE(alert, nullptr);
        for (QAbstractButton* button : alert->buttons())
            if (button->text() == text) return button->click();
        FAIL() << "no button " << text.toStdString();
    }

    ScratchFolder folder;
    std::string path = folder.file("user.fkdatabase");
    std::unique_ptr<FKDesktopDocument> document;
};
