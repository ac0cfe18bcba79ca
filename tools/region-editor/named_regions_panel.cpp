/*
 * Shows the document's named regions as a list with a form for the current one, and turns edits in
 * the form into commands on the document. An edit runs from a field's signal through storeCurrent,
 * which changes a copy of the regions, to store, which pushes it; the document's signal then
 * updates the list. Two flags break the loops: updating_ keeps storeCurrent out while showCurrent
 * fills the fields, and storing_ keeps follow from refilling them while the panel's own command is
 * pushed.
 */
#include "named_regions_panel.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "edited_document.h"
#include "named_regions_file.h"
#include "named_regions_model.h"

namespace {
QSpinBox* extentSpin() {
    auto* spin = new QSpinBox;
    // Qt shows the special text at the minimum, so -1 has to stay the lower bound.
    spin->setRange(-1, 16384);
    // -1: the region's bounding box gives this dimension.
    spin->setSpecialValueText(QObject::tr("bounding box"));
    return spin;
}
} // namespace

NamedRegionsPanel::NamedRegionsPanel(EditedDocument& document, QWidget* parent)
    : QWidget(parent), document_(document), model_(new NamedRegionsModel(document, this)),
      list_(new QListView), name_(new QLineEdit), nameHint_(new QLabel), description_(new QPlainTextEdit),
      picture_(new QLineEdit), browse_(new QPushButton(tr("Browse..."))), width_(extentSpin()),
      height_(extentSpin()), details_(new QWidget) {
    auto* addDescription = new QPushButton(tr("Add"));
    addDescription->setToolTip(tr("A named region made by a description of its own"));
    auto* addPicture = new QPushButton(tr("Add Picture..."));
    addPicture->setToolTip(tr("A named region made by the opaque or black pixels of a picture"));
    auto* remove = new QPushButton(tr("Remove"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addDescription);
    buttons->addWidget(addPicture);
    buttons->addWidget(remove);
    nameHint_->setTextFormat(Qt::PlainText);
    nameHint_->setWordWrap(true);
    description_->setTabChangesFocus(true);
    description_->setMaximumHeight(90);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(picture_);
    pictureRow->addWidget(browse_);
    // The fields sit in one widget, so that showCurrent can disable the whole form at once.
    auto* form = new QFormLayout(details_);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(tr("Name"), name_);
    form->addRow(QString(), nameHint_);
    form->addRow(tr("Description"), description_);
    form->addRow(tr("Picture"), pictureRow);
    form->addRow(tr("Width"), width_);
    form->addRow(tr("Height"), height_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    layout->addWidget(details_);

    connect(addDescription, &QPushButton::clicked, this,
            [this] { addRegion(NamedRegion::Source::Description); });
    connect(addPicture, &QPushButton::clicked, this, [this] { addRegion(NamedRegion::Source::Picture); });
    connect(remove, &QPushButton::clicked, this, &NamedRegionsPanel::removeCurrent);
    // Has to come before the connection to selectionModel() below, because setModel gives the view
    // a new selection model.
    list_->setModel(model_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &NamedRegionsPanel::showCurrent);
    // Qt calls slots in the order they were connected, and model_ connected to this signal in its
    // constructor. The list therefore has its new rows before follow selects one.
    connect(&document_, &EditedDocument::namedRegionsChanged, this, &NamedRegionsPanel::follow);
    connect(name_, &QLineEdit::textEdited, this, &NamedRegionsPanel::storeCurrent);
    // Unlike textEdited, textChanged and the spin boxes' valueChanged also fire when code sets the
    // value, which is why showCurrent needs updating_.
    connect(description_, &QPlainTextEdit::textChanged, this, &NamedRegionsPanel::storeCurrent);
    connect(picture_, &QLineEdit::textEdited, this, &NamedRegionsPanel::storeCurrent);
    connect(width_, &QSpinBox::valueChanged, this, &NamedRegionsPanel::storeCurrent);
    connect(height_, &QSpinBox::valueChanged, this, &NamedRegionsPanel::storeCurrent);
    connect(browse_, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, tr("Picture of a Named Region"), pictureFolder_,
                                         tr("Pictures (*.png *.bmp *.xpm *.pbm);;All files (*)"));
        if (file.isEmpty()) return;
        // setText does not emit textEdited, so the new path has to be stored explicitly.
        picture_->setText(file);
        storeCurrent();
    });
    showCurrent();
}

const NamedRegions& NamedRegionsPanel::regions() const { return document_.document().namedRegions(); }

int NamedRegionsPanel::currentRow() const {
    return list_->currentIndex().isValid() ? list_->currentIndex().row() : -1;
}

void NamedRegionsPanel::selectRow(int row) {
    list_->setCurrentIndex(row >= 0 ? model_->index(row) : QModelIndex());
    // Called directly as well, because currentChanged is not emitted when the index stays the
    // same, although another region may now be in that row.
    showCurrent();
}

void NamedRegionsPanel::follow() {
    if (storing_) return; // the fields hold what the user typed; the list follows the model
    // After a change that did not come from store, the first region becomes current, whichever was
    // before.
    selectRow(regions().items.empty() ? -1 : 0);
}

void NamedRegionsPanel::store(NamedRegions named) {
    // Equal regions push no command, for example when a refused name is all that was typed.
    if (named == regions()) return;
    storing_ = true;
    document_.push(setNamedRegions(document_.document(), std::move(named)));
    storing_ = false;
}

void NamedRegionsPanel::addRegion(NamedRegion::Source source) {
    NamedRegion region;
    region.source = source;
    // Takes the first free number: with Region1 and Region3 present, the new one is Region2.
    for (int n = 1;; ++n) {
        region.name = "Region" + std::to_string(n);
        if (regions().indexOf(region.name) < 0) break;
    }
    if (source == NamedRegion::Source::Description) region.description = "E0,0,40,40";
    if (source == NamedRegion::Source::Picture) {
        const QString file =
            QFileDialog::getOpenFileName(this, tr("Picture of a Named Region"), pictureFolder_,
                                         tr("Pictures (*.png *.bmp *.xpm *.pbm);;All files (*)"));
        // Cancelling the dialog leaves the document untouched, as nothing has been stored yet.
        if (file.isEmpty()) return;
        region.picturePath = file.toStdString();
    }
    NamedRegions named = regions();
    named.items.push_back(region);
    store(std::move(named));
    // A changed row count resets the model, and the view loses its current row with it, so the new
    // last row is selected here.
    selectRow(int(regions().items.size()) - 1);
}

void NamedRegionsPanel::removeCurrent() {
    const int row = currentRow();
    if (row < 0) return;
    NamedRegions named = regions();
    named.items.erase(named.items.begin() + row);
    store(std::move(named));
    // The region that moved up into the gap becomes current, or the new last one: removing row 2
    // of three gives min(2, 1) = 1. Removing the sole region gives -1, which clears the selection
    // and disables the form.
    selectRow(qMin(row, int(regions().items.size()) - 1));
}

void NamedRegionsPanel::showCurrent() {
    if (updating_) return;
    const int row = currentRow();
    details_->setEnabled(row >= 0);
    updating_ = true;
    // Without a current row the fields are filled from a default NamedRegion, so nothing of the
    // previous region stays visible.
    const NamedRegion region = row >= 0 ? regions().items.at(size_t(row)) : NamedRegion{};
    const bool picture = region.source == NamedRegion::Source::Picture;
    name_->setText(QString::fromStdString(region.name));
    // The editor works with \n line ends; storeCurrent turns them back into \r\n, so a description
    // stored with \r\n comes back unchanged.
    description_->setPlainText(picture ? QString()
                                       : QString::fromStdString(region.description).replace("\r\n", "\n"));
    description_->setEnabled(!picture);
    picture_->setText(QString::fromStdString(region.picturePath));
    picture_->setEnabled(picture);
    browse_->setEnabled(picture);
    width_->setValue(region.width);
    height_->setValue(region.height);
    nameHint_->clear();
    updating_ = false;
}

void NamedRegionsPanel::storeCurrent() {
    if (updating_) return;
    const int row = currentRow();
    if (row < 0) return;
    // Works on a copy, in which a refused name leaves the region's stored name in place while its
    // other fields are still taken over.
    NamedRegions named = regions();
    NamedRegion& region = named.items.at(size_t(row));
    const std::string name = name_->text().toStdString();
    // A name must be an identifier, as a component's name on a form is; a wrong one is
    // kept in the field (with a hint) until it is one.
    if (!isValidRegionName(name))
        nameHint_->setText(tr("A name is a letter or _ followed by letters, digits and _."));
    else if (int other = named.indexOf(name); other >= 0 && other != row)
        nameHint_->setText(tr("Another named region has this name."));
    else {
        // indexOf may find this very region, as the copy still holds its stored name; that is not
        // a clash.
        nameHint_->clear();
        region.name = name;
    }
    // Writes the one field that belongs to the source; the other keeps its stored value.
    if (region.source == NamedRegion::Source::Description)
        region.description = description_->toPlainText().replace("\n", "\r\n").toStdString();
    else
        region.picturePath = picture_->text().toStdString();
    region.width = width_->value();
    region.height = height_->value();
    store(std::move(named));
}
