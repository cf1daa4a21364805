#pragma once
// The places of the main window where other subsystems' commands go, by
// name. The window (or, for the palettes, the tag insertion code) declares
// each place once; a subsystem puts its own commands there with
// TCommandRegistry::Place(). Placing into a place nobody declared stops the
// program, so a misspelt name fails the first test that builds the window.
//
// Order inside a place is the order of the Place() calls.
namespace place {

// "ファイル(&F)": after "空のHTML文書作成(&N)"; the template commands.
inline constexpr char kFileMenuWizard[] = "FileMenu.Wizard";
inline constexpr char kFileMenuTemplate[] = "FileMenu.Template";
// The document tabs' pop-up menu: after "空のHTML文書作成(&N)".
inline constexpr char kTabPopupTemplate[] = "TabPopup.Template";

// "編集(&E)" and the editors' pop-up menu.
inline constexpr char kEditMenuSelectTag[] = "EditMenu.SelectTag";
inline constexpr char kEditorPopupSelectTag[] = "EditorPopup.SelectTag";
inline constexpr char kEditMenuInsert[] = "EditMenu.Insert";        // sub-menu "挿入"
inline constexpr char kEditMenuConvPaste[] = "EditMenu.ConvPaste";  // "データ変換後貼り付け"
inline constexpr char kEditMenuTagCase[] = "EditMenu.TagCase";
inline constexpr char kEditMenuConvSelText[] = "EditMenu.ConvSelText";
inline constexpr char kEditMenuDeleteTag[] = "EditMenu.DeleteTag";
// The editors' pop-up menu, last: the viewer commands.
inline constexpr char kEditorPopupViewer[] = "EditorPopup.Viewer";

// "表示(&V)", last: the preview's view commands.
inline constexpr char kViewMenuPreview[] = "ViewMenu.Preview";

// "ツール(&T)", in menu order, separated by the window.
inline constexpr char kToolMenuPreview[] = "ToolMenu.Preview";
inline constexpr char kToolMenuExternalPreview[] = "ToolMenu.ExternalPreview";
inline constexpr char kToolMenuColorPicker[] = "ToolMenu.ColorPicker";  // sub-menu "カラーピッカー"
inline constexpr char kToolMenuDialogs[] = "ToolMenu.Dialogs";
inline constexpr char kToolMenuViewer[] = "ToolMenu.Viewer";

// The general bar "一般編集" (ToolBar1) and the colour tools (ToolBar6).
inline constexpr char kToolBar1TagCase[] = "ToolBar1.TagCase";
inline constexpr char kToolBar1SelectTag[] = "ToolBar1.SelectTag";
inline constexpr char kToolBar1DeleteTag[] = "ToolBar1.DeleteTag";
inline constexpr char kToolBar6Preview[] = "ToolBar6.Preview";
inline constexpr char kToolBar6ColorPicker[] = "ToolBar6.ColorPicker";

// The quick command buttons under the error list, one command each, shown
// with the text given to Place().
inline constexpr char kQuickEditMode[] = "QuickBar.EditMode";
inline constexpr char kQuickPreview[] = "QuickBar.Preview";
inline constexpr char kQuickIEPreview[] = "QuickBar.IEPreview";
inline constexpr char kQuickNNPreview[] = "QuickBar.NNPreview";
inline constexpr char kQuickRecolour[] = "QuickBar.Recolour";

// Declared by the tag insertion code on its palette pages.
inline constexpr char kPaletteImageLink[] = "Palette.ImageLink";  // "画像・リンク"
inline constexpr char kPaletteForm[] = "Palette.Form";            // "入力フォーム"
// The sub-menus of "タグ挿入(&I)" that hold only the markup dialogs'
// commands, beside the palette pages of the same names.
inline constexpr char kTagMenuImageLink[] = "TagMenu.ImageLink";  // "画像・リンク"
inline constexpr char kTagMenuForm[] = "TagMenu.Form";            // "入力フォーム"
// The table dialogs, first on the page "テーブル・リスト" and in the sub-menu
// of that name of "タグ挿入(&I)", before the tag commands there.
inline constexpr char kPaletteTable[] = "Palette.Table";
inline constexpr char kTagMenuTable[] = "TagMenu.Table";

}  // namespace place
