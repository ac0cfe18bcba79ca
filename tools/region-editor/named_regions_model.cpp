#include "named_regions_model.h"

#include "edited_document.h"

NamedRegionsModel::NamedRegionsModel(const EditedDocument& document, QObject* parent)
    : QAbstractListModel(parent), document_(document),
      rows_(int(document.document().namedRegions().items.size())) {
    connect(&document, &EditedDocument::namedRegionsChanged, this, &NamedRegionsModel::follow);
}

int NamedRegionsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant NamedRegionsModel::data(const QModelIndex& index, int role) const {
    const auto& items = document_.document().namedRegions().items;
    if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= items.size()) return {};
    const NamedRegion& region = items[size_t(index.row())];
    return QString::fromStdString(region.name) +
           (region.source == NamedRegion::Source::Picture ? tr("  (picture)") : QString());
}

void NamedRegionsModel::follow() {
    // The document has changed already, so rows cannot be announced before they come or
    // go: a new count resets the views; the same count is a change of texts.
    const int rows = int(document_.document().namedRegions().items.size());
    if (rows != rows_) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    } else if (rows > 0) {
        emit dataChanged(index(0), index(rows - 1), {Qt::DisplayRole});
    }
}
