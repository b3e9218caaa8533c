#pragma once

#include "platform/forms/Event.h"

#include <QPointer>
#include <QString>

class QAction;
class QMenu;

namespace forms {

class Form;

// A menu of a form's menu bar, or an item of a menu. The caption "-" makes a separator. Click runs when
// the user chooses the item (for a menu of the bar: when it opens).
//     forms::Menu menuFile{*this, "menuFile", "파일"};
//     forms::Menu FileNew{menuFile, "FileNew", "새 파일"};
//     FileNew.Click = [this] { FileNew_Click(); };
class Menu : public EventSource {
public:
    Menu(Form& form, const QString& name, const QString& caption = QString());
    Menu(Menu& parent, const QString& name, const QString& caption = QString());
    ~Menu() override;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    const QString& Name() const { return name_; }
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    QString SourceName() const override;

    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    bool Checked() const;
    void SetChecked(bool checked);

    QAction& Action() const { return *action_; }
    // The drop-down of this menu (made on first use: an item that gets items becomes a sub-menu).
    QMenu& SubMenu();

    Event<> Click{this, "Click"};

private:
    void Init(const QString& caption);
    QString name_;
    int index_ = -1;
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
};

}  // namespace forms
