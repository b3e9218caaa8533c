#include "app/pagekit/TreeNodeStates.h"

#include "app/foundation/ErrorLog.h"
#include "platform/forms/TreeView.h"

#include <QVarLengthArray>
#include <array>
#include <initializer_list>
#include <utility>

namespace {

// The key of a hole's node (hole number & word), made in place: a look-up by it allocates nothing. The
// text it gives lives as long as the key.
class NodeKey {
public:
    NodeKey(QStringView number, QLatin1StringView word)
    {
        text_.append(number.data(), number.size());
        for (const char c : word)
            text_.append(QLatin1Char(c));
    }
    QString Text() const { return QString::fromRawData(text_.constData(), text_.size()); }

private:
    QVarLengthArray<QChar, 32> text_;
};

// The hole number of a full hole code (its characters from the 6th on).
QStringView numberOf(const QString& holeCode)
{
    return holeCode.size() > 5 ? QStringView(holeCode).sliced(5) : QStringView();
}

void markHoleNode(forms::TreeView& tree, const QString& holeCode, QLatin1StringView word)
{
    forms::Node node = tree.Nodes(NodeKey(numberOf(holeCode), word).Text());
    node.SetImage(1);
    node.SetExpanded(false);
}

// A missing node stops the setter (logged under its tag); what was set stays.
void setGroup(forms::TreeView& tree, const QString& tag, const QString& holeNumber, QLatin1StringView group,
              std::initializer_list<std::pair<QLatin1StringView, int>> states) noexcept
{
    HandledErrLog(ErrLog::Module, tag, [&] {
        forms::Node groupNode = tree.Nodes(NodeKey(holeNumber, group).Text());
        groupNode.SetExpanded(true);
        // A borehole without its header or its test selection shows its groups without test nodes:
        // there is nothing to mark yet.
        if (!groupNode.Child())
            return;
        // The test nodes stand below their group node, next to one another: they are found there
        // rather than each by its key in the whole tree. A node not found there is looked up by its
        // key, as anywhere else.
        std::array<forms::Node, 8> children;
        std::size_t count = 0;
        for (forms::Node child = groupNode.Child(); child && count < children.size(); child = child.Next())
            children[count++] = child;
        // The nodes mostly stand in the order they are asked for: the search starts after the last
        // one found.
        std::size_t next = 0;
        for (const auto& [word, state] : states) {
            if (state != 1 && state != 2 && state != 4)
                continue;
            const NodeKey key(holeNumber, word);
            const QString text = key.Text();
            forms::Node node;
            for (std::size_t n = 0; n < count && !node; ++n) {
                const std::size_t i = (next + n) % count;
                if (children[i].Key() == text) {
                    node = children[i];
                    next = i + 1;
                }
            }
            if (!node)
                node = tree.Nodes(text);
            node.SetImage(state);
        }
    });
}

}  // namespace

void SetTopologyNodeState(forms::TreeView& tree) { tree.Nodes(QStringLiteral("Topology")).SetImage(1); }
void SetHoleNodeState(forms::TreeView& tree, const QString& holeCode) { markHoleNode(tree, holeCode, QLatin1StringView("Hole")); }
void SetClassNodeState(forms::TreeView& tree, const QString& holeCode) { markHoleNode(tree, holeCode, QLatin1StringView("Class")); }
void SetLayerNodeState(forms::TreeView& tree, const QString& holeCode) { markHoleNode(tree, holeCode, QLatin1StringView("Layer")); }
void SetLabNodeState(forms::TreeView& tree, const QString& holeCode) { markHoleNode(tree, holeCode, QLatin1StringView("Lab")); }
void SetSampleNodeState(forms::TreeView& tree, const QString& holeCode) { markHoleNode(tree, holeCode, QLatin1StringView("Sample")); }
void SetMeterialNodeState(forms::TreeView& tree, const QString& holeCode) { markHoleNode(tree, holeCode, QLatin1StringView("Meterial")); }

void SetSandNodeStates(forms::TreeView& tree, const QString& holeNumber, int grain, int compaction, int consolidation,
                       int triaxial, int unconfined)
{
    static const QString tag = QStringLiteral(" [Err]modControlInfo -> SetSandNodeStates ");
    setGroup(tree, tag, holeNumber, QLatin1StringView("Sand"),
             {{QLatin1StringView("Sandgrain"), grain},
              {QLatin1StringView("Sandput"), compaction},
              {QLatin1StringView("Sandconsolidation"), consolidation},
              {QLatin1StringView("Sandtriaxial"), triaxial},
              {QLatin1StringView("Sanduniaxial"), unconfined}});
}

void SetRockNodeStates(forms::TreeView& tree, const QString& holeNumber, int uniaxial, int triaxial, int pointLoad,
                       int jointShear)
{
    static const QString tag = QStringLiteral(" [Err]modControlInfo -> SetRockNodeStates ");
    setGroup(tree, tag, holeNumber, QLatin1StringView("Rock"),
             {{QLatin1StringView("Rockuniaxial"), uniaxial},
              {QLatin1StringView("Rocktriaxial"), triaxial},
              {QLatin1StringView("RockPointLoad"), pointLoad},
              {QLatin1StringView("RockJointshear"), jointShear}});
}
