#pragma once

#include "platform/forms/Event.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/vb/VbRuntime.h"

// A control array: controls of one name told apart by their Index. Elements are loaded by index; an
// event connected on the array reaches the handler with the element's Index first:
//     ControlArray<TextBox> txtNum{"txtNum"};
//     txtNum.Load(0, *this);  txtNum.Load(1, *this, fraCount);
//     txtNum.On(&TextBox::Change, [this](int Index) { txtNum_Change(Index); });
namespace forms {

template <class T>
class ControlArray {
public:
    explicit ControlArray(QString name) : name_(std::move(name)) {}
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    const QString& Name() const { return name_; }

    // Creates element `index` as T(parent, name, more...) and connects the array's events to it.
    // Loading an index that exists is VB's error 360.
    template <class P, class... More>
    T& Load(int index, P& parent, More&&... more)
    {
        if (items_.count(index))
            throw vb::VbError(360, QStringLiteral("Object already loaded"));
        auto item = std::make_unique<T>(parent, name_, std::forward<More>(more)...);
        item->SetIndex(index);
        T& ref = *item;
        items_.emplace(index, std::move(item));
        for (const auto& bind : binders_)
            bind(ref, index);
        return ref;
    }

    // Removes element `index` (VB's Unload of an element). An element cannot be unloaded from inside
    // one of its own event handlers: VB's error 365.
    void Unload(int index)
    {
        auto it = items_.find(index);
        if (it == items_.end())
            return;
        if (IsRaising(it->second.get()))
            throw vb::VbError(365, QStringLiteral("Unable to unload within this context"));
        items_.erase(it);
    }

    // Element `index`; VB's error 340 when there is none.
    T& operator()(int index) const
    {
        auto it = items_.find(index);
        if (it == items_.end())
            throw vb::VbError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
        return *it->second;
    }
    T& operator[](int index) const { return (*this)(index); }
    bool Exists(int index) const { return items_.count(index) != 0; }
    int Count() const { return static_cast<int>(items_.size()); }
    int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
    // The indexes in ascending order.
    std::vector<int> Indexes() const
    {
        std::vector<int> out;
        for (const auto& [index, item] : items_)
            out.push_back(index);
        return out;
    }

    // Connects an event of every element, present and future, to one handler that takes the Index first.
    template <class C, class... A>
    void On(Event<A...> C::*event, std::type_identity_t<std::function<void(int, A...)>> handler)
    {
        static_assert(std::is_base_of_v<C, T>, "the event must belong to the element's class");
        auto bind = [event, handler](T& item, int index) {
            item.*event = [handler, index](A... args) { handler(index, std::forward<A>(args)...); };
        };
        for (const auto& [index, item] : items_)
            bind(*item, index);
        binders_.push_back(std::move(bind));
    }

    // Iterates the elements in index order.
    template <class F>
    void ForEach(F&& f) const
    {
        for (const auto& [index, item] : items_)
            f(*item);
    }

private:
    QString name_;
    std::map<int, std::unique_ptr<T>> items_;
    std::vector<std::function<void(T&, int)>> binders_;
};

}  // namespace forms
