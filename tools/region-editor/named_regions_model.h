#pragma once
// The document's named regions as a list for views: one row per region, its name (and
// "(picture)" for one made from a picture). It holds no copy: it reads the document and
// follows its namedRegionsChanged signal.
#include <QAbstractListModel>

class EditedDocument;

class NamedRegionsModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit NamedRegionsModel(const EditedDocument& document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void follow();

    const EditedDocument& document_;
    int rows_ = 0; // the rows the views know of
};
