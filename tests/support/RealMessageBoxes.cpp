#include "tests/support/RealMessageBoxes.h"

#include "platform/forms/Interaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTest>

RealMessageBoxes::RealMessageBoxes(Answer answer, int delayMs) : answer_(answer), delayMs_(delayMs)
{
    previous_ = forms::SetInteraction(nullptr);   // the built-in Qt service
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

RealMessageBoxes::~RealMessageBoxes()
{
    timer_.stop();
    forms::SetInteraction(std::move(previous_));
}

void RealMessageBoxes::AnswerFileDialogs(const QString& path) { filePath_ = path; }

void RealMessageBoxes::Poll()
{
    if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        if (!filePath_ || files == seen_ || !files->isVisible())
            return;
        seen_ = files;
        QPointer<QFileDialog> target(files);
        if (files == typedInto_) {
            // Back after the box that refused the name: the user gives up.
            QTimer::singleShot(delayMs_, files, [target] {
                if (target)
                    QTest::keyClick(target, Qt::Key_Escape);
            });
            return;
        }
        typedInto_ = files;
        fileFilters_.push_back(files->nameFilters());
        const QString path = *filePath_;
        QTimer::singleShot(delayMs_, files, [target, path] {
            if (!target)
                return;
            auto* name = target->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (path.isEmpty() || !name) {
                QTest::keyClick(target, Qt::Key_Escape);
                return;
            }
            // Set whole rather than typed: the field's completer would answer the keys with its own list.
            name->setFocus();
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == seen_ || !box->isVisible())
        return;
    seen_ = box;
    texts_ << box->text();
    if (!turns_.empty()) {
        answer_ = turns_.front();
        if (turns_.size() > 1)
            turns_.erase(turns_.begin());
    }
    // A desktop's window manager gives the activation back to the window under the box when it closes;
    // the offscreen platform leaves no window active, and with it no focus for the keys that follow.
    if (QWidget* owner = box->parentWidget() ? box->parentWidget()->window() : nullptr) {
        QPointer<QWidget> under(owner);
        const bool later = activationLater_;
        QObject::connect(box, &QDialog::finished, box, [under, later] {
            const auto activate = [under] {
                if (under && under->isVisible())
                    QApplication::setActiveWindow(under);
            };
            if (later)
                QTimer::singleShot(0, under, activate);
            else
                activate();
        });
    }
    // A user reads the box before answering it; the box's own loop keeps running meanwhile.
    QPointer<QMessageBox> target(box);
    QTimer::singleShot(delayMs_, box, [this, target] {
        if (!target)
            return;
        auto click = [&](QMessageBox::StandardButton which) {
            if (QAbstractButton* b = target->button(which))
                QTest::mouseClick(b, Qt::LeftButton);
            else
                QTest::keyClick(target, Qt::Key_Escape);
        };
        switch (answer_) {
        case Answer::Enter: QTest::keyClick(target->focusWidget() ? target->focusWidget() : target.data(), Qt::Key_Return); break;
        case Answer::Escape: QTest::keyClick(target, Qt::Key_Escape); break;
        case Answer::ClickDefault:
            if (QAbstractButton* b = target->defaultButton())
                QTest::mouseClick(b, Qt::LeftButton);
            else
                QTest::keyClick(target, Qt::Key_Return);
            break;
        case Answer::ClickYes: click(QMessageBox::Yes); break;
        case Answer::ClickNo: click(QMessageBox::No); break;
        case Answer::ClickOk: click(QMessageBox::Ok); break;
        case Answer::ClickCancel: click(QMessageBox::Cancel); break;
        }
    });
}
