// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/owc/SpreadsheetView.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

#include "grid/owc/CellText.h"
#include "grid/owc/ColumnMetrics.h"
#include "grid/owc/Contrast.h"
#include "grid/owc/Headings.h"

namespace owc {

namespace {

// Every row of both bands has this fixed height, and the frozen band's height is computed from it.
constexpr int kRowPixels = 17;

// Decodes the control's colour encoding, red in the low byte, so 0x0000FF is pure red.
QColor ColorOf(int32_t rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

Qt::Alignment AlignmentOf(int32_t alignment, const rt::Variant& value) {
    Qt::Alignment vertical = Qt::AlignVCenter;
    switch (alignment) {
        case kAlignLeft:
            return Qt::AlignLeft | vertical;
        case kAlignCenter:
            return Qt::AlignHCenter | vertical;
        case kAlignRight:
            return Qt::AlignRight | vertical;
        default:
            // With no explicit alignment, numbers sit right and everything else left. Text is
            // always centred vertically.
            return (value.IsNumber() ? Qt::AlignRight : Qt::AlignLeft) | vertical;
    }
}

}  // namespace

// Draws the cells' own borders over what the style paints; Enter and Tab commit and move on.
class CellDelegate : public QStyledItemDelegate {
  public:
    // The delegate is parented to the view, which deletes it. The model is used only to turn table
    // positions into sheet positions.
    CellDelegate(std::shared_ptr<Worksheet> sheet, SheetTableModel* model, SpreadsheetView* view)
        : QStyledItemDelegate(view), sheet_(std::move(sheet)), model_(model), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The style paints background, text and focus first, so the borders are drawn on top of
        // them.
        QStyledItemDelegate::paint(painter, option, index);
        const Style& style =
            sheet_->StyleAt(model_->SheetRow(index.row()), model_->SheetColumn(index.column()));
        // Shrinks the rect by one pixel so the right and bottom lines fall inside this cell rather
        // than on its neighbour.
        const QRect r = option.rect.adjusted(0, 0, -1, -1);
        // This array is indexed by the same slot as style.borders, so slot 0 draws the left edge
        // and slot 3 the right.
        const QLine edges[4] = {
            QLine(r.topLeft(), r.bottomLeft()), QLine(r.topLeft(), r.topRight()),
            QLine(r.bottomLeft(), r.bottomRight()), QLine(r.topRight(), r.bottomRight())};
        for (int slot = 0; slot < 4; ++slot) {
            const Border& border = style.borders[slot];
            if (border.lineStyle == kLineStyleNone)
                continue;
            // A medium weight draws a two-pixel line; every other weight draws one pixel.
            QPen pen(ColorOf(border.color), border.weight == kLineWeightMedium ? 2 : 1);
            // A dotted style gets a dotted pen; every other style that is not none draws solid.
            if (border.lineStyle == kLineStyleDot)
                pen.setStyle(Qt::DotLine);
            // Saving and restoring keeps this pen from carrying over into later painting.
            painter->save();
            painter->setPen(pen);
            painter->drawLine(edges[slot]);
            painter->restore();
        }
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // Remembers the editor so Finish can commit it later, outside the key handling.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor_ = editor;
        return editor;
    }

    // Commits the open editor's text, if any, and closes it.
    void Finish() {
        if (!editor_)
            return;
        QWidget* editor = editor_;
        // The pointer is cleared before emitting, so a nested call to Finish finds nothing to do.
        editor_ = nullptr;
        // Commits before closing, so setData receives the text while the editor still exists.
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, NoHint);
    }

  protected:
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // plain means neither Ctrl nor Alt is held. Shift is allowed, and Backtab needs it.
            bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            switch (key->key()) {
                // Enter commits and moves whatever the modifiers. Returning true stops Qt's own
                // handling of the key.
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    Finish();
                    view_->MoveAfterReturn();
                    return true;
                case Qt::Key_Tab:
                case Qt::Key_Backtab:
                    // With Ctrl or Alt held, Tab falls through to the base filter.
                    if (!plain)
                        break;
                    Finish();
                    // Tab moves forward and Backtab moves back.
                    view_->TabFrom(key->key() == Qt::Key_Tab);
                    return true;
                default:
                    break;
            }
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

  private:
    std::shared_ptr<Worksheet> sheet_;
    SheetTableModel* model_;
    SpreadsheetView* view_;
    // QPointer turns null when the editor is destroyed, so Finish skips an editor Qt has already
    // closed.
    mutable QPointer<QWidget> editor_;
};

namespace {

QTableView* MakeTable(SheetTableModel* model, QWidget* parent) {
    auto* table = new QTableView(parent);
    // The caching headings are installed before the model is set.
    table->setVerticalHeader(new Headings(Qt::Vertical, table));
    table->setHorizontalHeader(new Headings(Qt::Horizontal, table));
    table->setModel(model);
    // A cell shows one line, cut short with an ellipsis; its tooltip has the whole text.
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    table->verticalHeader()->setDefaultSectionSize(kRowPixels);
    // Users cannot resize rows, so the frozen band's computed height stays right.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Typing any key starts editing the current cell.
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    return table;
}

}  // namespace

SheetTableModel::SheetTableModel(std::shared_ptr<Worksheet> sheet, bool frozenBand, QObject* parent)
    : QAbstractTableModel(parent), sheet_(std::move(sheet)), frozenBand_(frozenBand) {
    // band_ stays fixed until Refresh finds that the viewable area or the frozen rows have
    // changed.
    band_ = CurrentBand();
}

Area SheetTableModel::CurrentBand() const {
    const Area& view = sheet_->ViewableArea();
    int32_t frozenEnd = sheet_->FrozenRows();
    Area band = view;
    // The frozen band takes the viewable rows up to the last frozen one, and the main band starts
    // after it. With rows 1 to 100 in view and 2 frozen, frozen shows 1 to 2 and main shows 3 to
    // 100.
    if (frozenBand_)
        band.bottom = std::min(view.bottom, frozenEnd);
    else
        band.top = std::max(view.top, frozenEnd + 1);
    if (band.bottom < band.top)
        band = Area{view.top, view.left, view.top - 1, view.right};
    return band;
}

int SheetTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the root has rows.
    return parent.isValid() ? 0 : band_.Rows();
}

int SheetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : band_.Columns();
}

QVariant SheetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    int32_t row = SheetRow(index.row()), column = SheetColumn(index.column());
    // Positions that map outside the sheet return nothing.
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
        return {};
    const Style& style = sheet_->StyleAt(row, column);
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(CellText(sheet_->ValueAt(row, column)));
        case Qt::EditRole:
            // While editing, the cell shows its formula; on display it shows the value's text.
            return QString::fromStdString(sheet_->FormulaAt(row, column));
        case Qt::FontRole:
            return FontOf(style);
        case Qt::ToolTipRole: {
            std::string text = CellText(sheet_->ValueAt(row, column));
            // A tooltip appears only when the text is cut short: its drawn width in column-width
            // units exceeds the column's width.
            if (text.empty() ||
                sheet_->Measure().TextWidth(text, style) <= sheet_->ColumnWidthAt(column))
                return {};
            return QString::fromStdString(text);
        }
        case Qt::BackgroundRole:
            // A cell with no fill keeps the palette's background.
            if (style.interiorColor == kNoColor)
                return {};
            return ColorOf(style.interiorColor);
        // A cell with a colour of its own does not take the palette's text colour, which a
        // dark desktop makes light: its text is black or white, whichever reads on it.
        case Qt::ForegroundRole:
            if (style.interiorColor == kNoColor)
                return {};
            return ColorOf(TextColorOn(style.interiorColor));
        case Qt::TextAlignmentRole:
            return int(AlignmentOf(style.horizontalAlignment, sheet_->ValueAt(row, column)));
        default:
            return {};
    }
}

bool SheetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    int32_t row = SheetRow(index.row()), column = SheetColumn(index.column());
    // The sheet decides whether the typed text is accepted, and the result is returned to Qt.
    return sheet_->UserEdit(row, column, value.toString().toStdString());
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only cells the sheet lets the user edit get ItemIsEditable, so Qt opens no editor on the
    // others.
    if (sheet_->UserMayEdit(SheetRow(index.row()), SheetColumn(index.column())))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Assistive tools name a column by the heading that the last frozen row gives it, and by its
// letters where it has none; the letters stay what is drawn.
QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        QString letters = QString::fromStdString(ColumnLetters(SheetColumn(section)));
        // FrozenRows() serves as the sheet row of the headings. With none frozen, the check below
        // fails and the letters are used.
        int32_t headings = sheet_->FrozenRows();
        switch (role) {
            case Qt::DisplayRole:
                return letters;
            case Qt::AccessibleTextRole:
                if (headings >= 1 && headings <= kMaxRows &&
                    sheet_->HasContent(headings, SheetColumn(section)))
                    return QString::fromStdString(
                        CellText(sheet_->ValueAt(headings, SheetColumn(section))));
                return letters;
            case Qt::AccessibleDescriptionRole:
                return QCoreApplication::translate("SpreadsheetView", "Column %1").arg(letters);
            default:
                return {};
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    // Row headings show sheet row numbers, so a main band that starts at row 3 labels its first
    // row 3.
    return SheetRow(section);
}

void SheetTableModel::Refresh() {
    Area band = CurrentBand();
    // For the same band, dataChanged over every cell repaints while keeping Qt's selection and
    // scroll position. A changed band changes the row count, which needs a reset.
    if (band == band_) {
        // An empty band has no index to name.
        if (band_.Rows() > 0 && band_.Columns() > 0)
            Q_EMIT dataChanged(index(0, 0), index(band_.Rows() - 1, band_.Columns() - 1));
        return;
    }
    beginResetModel();
    band_ = band;
    endResetModel();
}

SpreadsheetView::SpreadsheetView(std::shared_ptr<Spreadsheet> spreadsheet, QWidget* parent)
    : QWidget(parent), spreadsheet_(std::move(spreadsheet)), sheet_(spreadsheet_->ActiveSheet()) {
    // Both models and both tables are children of the view; the first model is built as the frozen
    // band.
    frozenModel_ = new SheetTableModel(sheet_, true, this);
    mainModel_ = new SheetTableModel(sheet_, false, this);
    frozen_ = MakeTable(frozenModel_, this);
    main_ = MakeTable(mainModel_, this);
    frozen_->setObjectName("frozenRows");
    main_->setObjectName("cells");
    frozenDelegate_ = new CellDelegate(sheet_, frozenModel_, this);
    mainDelegate_ = new CellDelegate(sheet_, mainModel_, this);
    frozen_->setItemDelegate(frozenDelegate_);
    main_->setItemDelegate(mainDelegate_);
    // The keyboard works in the data rows: the frozen rows are headings, reached by the mouse.
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setTabKeyNavigation(false);
    // Focus given to the view goes to the main table.
    setFocusProxy(main_);
    // The frozen band shows no scroll bars of its own; its sideways position follows the main
    // band.
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    frozenRow_ = new QHBoxLayout();
    frozenRow_->setContentsMargins(0, 0, 0, 0);
    frozenRow_->addWidget(frozen_);
    layout->addLayout(frozenRow_);
    layout->addWidget(main_, 1);
    // Links horizontal scrolling both ways. setValue with an unchanged value emits nothing, so the
    // pair does not loop.
    connect(main_->horizontalScrollBar(), &QScrollBar::valueChanged, frozen_->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(frozen_->horizontalScrollBar(), &QScrollBar::valueChanged, main_->horizontalScrollBar(),
            &QScrollBar::setValue);
    for (QTableView* table : {frozen_, main_}) {
        table->installEventFilter(this);
        table->viewport()->installEventFilter(this);
        // A selection change in either table becomes the sheet's selection, along with the table
        // it came from.
        connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, table] { TakeSelection(table); });
        auto* model = static_cast<SheetTableModel*>(table->model());
        // A double-click beyond the last heading names no section (-1).
        connect(table->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
                [this, model](int section) {
                    if (section >= 0)
                        SortByColumn(model->SheetColumn(section));
                });
        table->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(table, &QWidget::customContextMenuRequested, this,
                [this, table](const QPoint& at) { ShowEditMenu(table, at); });
        // A column border dragged in either table goes to UserResized.
        connect(
            table->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this, table](int section, int, int pixels) { UserResized(table, section, pixels); });
    }
    // Registers the view as the sheet's text measurer and pending-input hook. The destructor
    // undoes both, so the sheet keeps no pointer to a destroyed view.
    sheet_->SetMeasure(this);
    sheet_->SetPendingInput([this] { FinishEdit(); });
    // The listener id is kept so the destructor can remove it.
    listener_ = sheet_->AddListener([this] { Refresh(); });
    // The first refresh applies switches, widths and selection before the view is shown.
    Refresh();
}

SpreadsheetView::~SpreadsheetView() {
    sheet_->RemoveListener(listener_);
    sheet_->SetPendingInput(nullptr);
    // Clears the measurer only if it is still this view, so a view that registered later keeps its
    // own.
    if (&sheet_->Measure() == this)
        sheet_->SetMeasure(nullptr);
}

void SpreadsheetView::Refresh() {
    bool updating = sheet_->ScreenUpdating();
    // With screen updating off, painting stops and nothing else is synced; the next Refresh with
    // updating on does all the work.
    setUpdatesEnabled(updating);
    if (!updating)
        return;
    // Models can be reset below, which clears Qt's selection; that is not the user's doing.
    syncing_ = true;
    frozenModel_->Refresh();
    mainModel_->Refresh();
    syncing_ = false;
    // Switches and widths are applied after the models, because the column counts come from the
    // refreshed bands.
    ApplySwitches();
    ShowSelection();
}

int SpreadsheetView::RowHeadingPixels() const {
    // Takes the wider of the two row-number columns, so both bands use one width.
    return std::max(frozen_->verticalHeader()->sizeHint().width(),
                    main_->verticalHeader()->sizeHint().width());
}

void SpreadsheetView::ApplySwitches() {
    const Spreadsheet& s = *spreadsheet_;
    const SpreadsheetWindow& window = *s.ActiveWindow();
    // The frozen band is hidden when it has no rows.
    frozen_->setVisible(frozenModel_->rowCount() > 0);
    frozen_->horizontalHeader()->setVisible(s.DisplayColumnHeadings);
    // Column letters appear once: above the frozen band when there is one, otherwise above the
    // main band.
    main_->horizontalHeader()->setVisible(s.DisplayColumnHeadings && frozenModel_->rowCount() == 0);
    for (QTableView* table : {frozen_, main_}) {
        table->verticalHeader()->setVisible(s.DisplayRowHeadings);
        table->setShowGrid(s.DisplayGridlines);
    }
    ApplyWidths();
    // Both bands share the row-number column, so their cells line up.
    int headerWidth = RowHeadingPixels();
    frozen_->verticalHeader()->setFixedWidth(headerWidth);
    main_->verticalHeader()->setFixedWidth(headerWidth);
    int headerHeight =
        s.DisplayColumnHeadings ? frozen_->horizontalHeader()->sizeHint().height() : 0;
    // The height fits the frozen rows exactly: rows times 17, plus the letters' height, plus two
    // pixels. For example, 2 frozen rows under a 20-pixel heading give 56.
    frozen_->setFixedHeight(frozenModel_->rowCount() * kRowPixels + headerHeight + 2);
    main_->setHorizontalScrollBarPolicy(window.DisplayHorizontalScrollBar ? Qt::ScrollBarAsNeeded
                                                                          : Qt::ScrollBarAlwaysOff);
    main_->setVerticalScrollBarPolicy(window.DisplayVerticalScrollBar ? Qt::ScrollBarAsNeeded
                                                                      : Qt::ScrollBarAlwaysOff);
}

// The sheet holds the widths; both bands show them.
void SpreadsheetView::ApplyWidths() {
    // While this flag is set, the sectionResized signals caused by these calls are not taken as
    // user drags.
    applyingWidths_ = true;
    for (QTableView* table : {frozen_, main_}) {
        auto* model = static_cast<SheetTableModel*>(table->model());
        for (int c = 0; c < model->columnCount(); ++c)
            table->setColumnWidth(c, PixelsOfWidth(sheet_->ColumnWidthAt(model->SheetColumn(c))));
    }
    applyingWidths_ = false;
}

// A border dragged in either band goes to the sheet, which gives it to both.
void SpreadsheetView::UserResized(QTableView* table, int section, int pixels) {
    if (applyingWidths_)
        return;
    auto* model = static_cast<SheetTableModel*>(table->model());
    // When the sheet refuses the width, both tables are set back to the sheet's widths, undoing
    // the drag.
    if (!sheet_->UserSetColumnWidth(model->SheetColumn(section), WidthOfPixels(pixels)))
        ApplyWidths();
}

// The frozen band has no vertical scroll bar: it stops where the other band's begins, so that
// both show the same width and scroll sideways alike.
void SpreadsheetView::AlignBands() {
    // Finds the right margin that makes the frozen viewport as wide as the main one. The current
    // margin is added back because it already narrows the frozen viewport: margin 0, frozen 800
    // and main 783 give 17.
    int margin = frozenRow_->contentsMargins().right();
    int wanted = std::max(0, margin + frozen_->viewport()->width() - main_->viewport()->width());
    if (wanted != margin)
        frozenRow_->setContentsMargins(0, 0, wanted, 0);
    // Matches the scroll positions again after the width change.
    frozen_->horizontalScrollBar()->setValue(main_->horizontalScrollBar()->value());
}

void SpreadsheetView::ShowSelection() {
    // The selection's top-left cell becomes current, in whichever band holds it.
    const Area& selection = sheet_->Selection();
    for (QTableView* table : {frozen_, main_}) {
        auto* model = static_cast<SheetTableModel*>(table->model());
        const Area& band = model->Band();
        if (!band.Contains(selection.top, selection.left))
            continue;
        QModelIndex index = model->index(selection.top - band.top, selection.left - band.left);
        // If that cell is already current, nothing changes, which avoids a needless round of
        // selection signals.
        if (table->currentIndex() == index)
            return;
        // syncing_ makes TakeSelection ignore the selection change that this call triggers.
        syncing_ = true;
        table->setCurrentIndex(index);
        syncing_ = false;
        return;
    }
}

void SpreadsheetView::TakeSelection(QTableView* table) {
    if (syncing_)
        return;
    QModelIndexList chosen = table->selectionModel()->selectedIndexes();
    if (chosen.isEmpty())
        return;
    auto* model = static_cast<SheetTableModel*>(table->model());
    // Starts inverted, with top at the maximum and bottom at 1, so the first index sets all four
    // bounds. The result is the bounding box of everything chosen.
    Area area{kMaxRows, kMaxColumns, 1, 1};
    for (const QModelIndex& index : chosen) {
        int32_t r = model->SheetRow(index.row()), c = model->SheetColumn(index.column());
        area = Area{std::min(area.top, r), std::min(area.left, c), std::max(area.bottom, r),
                    std::max(area.right, c)};
    }
    syncing_ = true;
    // One selection in the sheet: what the other band had selected is no longer.
    QTableView* other = table == frozen_ ? static_cast<QTableView*>(main_) : frozen_;
    // Clearing the other table fires its selectionChanged, which syncing_ makes TakeSelection
    // ignore.
    other->selectionModel()->clearSelection();
    sheet_->SetSelection(area);
    syncing_ = false;
}

void SpreadsheetView::Describe(const QString& name, const QString& description) {
    for (QWidget* part : {static_cast<QWidget*>(this), static_cast<QWidget*>(main_)}) {
        part->setAccessibleName(name);
        part->setAccessibleDescription(description);
    }
    // The frozen table is named after the control, with ", headings" added.
    frozen_->setAccessibleName(
        QCoreApplication::translate("SpreadsheetView", "%1, headings").arg(name));
    frozen_->setAccessibleDescription(description);
}

void SpreadsheetView::FinishEdit() {
    // Both bands are finished, since either may hold the open editor.
    frozenDelegate_->Finish();
    mainDelegate_->Finish();
}

int SpreadsheetView::CellsPixels() const {
    // The width left for cells: the view less both frame edges, the row numbers when shown and the
    // vertical scroll bar when shown.
    int pixels = width() - 2 * main_->frameWidth();
    if (spreadsheet_->DisplayRowHeadings)
        pixels -= RowHeadingPixels();
    if (spreadsheet_->ActiveWindow()->DisplayVerticalScrollBar)
        pixels -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, main_);
    return pixels;
}

double SpreadsheetView::TextWidth(const std::string& text, const Style& style) const {
    // Turns the drawn pixels, margins included, back into width units, so the result compares
    // directly with ColumnWidthAt.
    return WidthOfPixels(CellPixels(text, style));
}

double SpreadsheetView::FitLimit(int32_t column) const {
    const Area& view = sheet_->ViewableArea();
    // Columns outside the viewable area are limited only by the maximum width.
    if (column < view.left || column > view.right)
        return kMaxColumnWidth;
    int pixels = CellsPixels();
    // The column may grow to whatever the other viewable columns leave of the visible width. For
    // example, 700 pixels less 500 for the others leaves 200 pixels. When the others already
    // overflow, WidthOfPixels returns 0.
    for (int32_t c = view.left; c <= view.right; ++c)
        if (c != column)
            pixels -= PixelsOfWidth(sheet_->ColumnWidthAt(c));
    return WidthOfPixels(pixels);
}

}  // namespace owc
