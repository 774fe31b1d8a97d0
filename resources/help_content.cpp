/*
 * Holds the wording of the instructions and the About text, and looks it up by kind. Runs of
 * styled text form an array per paragraph, the paragraphs are listed in INSTRUCTIONS and ABOUT,
 * and TEXTS pairs each list with its kind. All of these are views into static arrays, so nothing
 * is copied and the results of help_paragraphs stay valid while the program runs. A new paragraph
 * array shows up once it is added to one of the two lists, and its place there, not its name,
 * decides the order. The author's details and the version line come from the build's
 * configuration, and a build without an e-mail address gets different wording, chosen at compile
 * time.
 */
#include "resources/help_content.hpp"

#include "resources/help_author.hpp"

#include <array>
#include <stdexcept>

namespace ledvora {

// The header's extern declaration gives this external linkage, which a constexpr variable would
// otherwise lack. It has to be constexpr because the author paragraphs below read its fields in
// constant expressions.
constexpr HelpAuthor HELP_AUTHOR{configured::AUTHOR_NAME, configured::AUTHOR_INSTITUTION, configured::AUTHOR_EMAIL};

namespace {

// The run keeps a view of the text, not a copy, so the argument must outlive it; string literals
// and the configured constants do.
constexpr HelpRun plain(std::string_view text)
{
    return HelpRun{text, false, false};
}
constexpr HelpRun bold(std::string_view text)
{
    return HelpRun{text, true, false};
}
constexpr HelpRun italic(std::string_view text)
{
    return HelpRun{text, false, true};
}
// Breaks the line inside a paragraph, as between a heading and the text under it. A new paragraph
// needs an array of its own and a place in the list.
constexpr HelpRun line_break()
{
    return plain("\n");
}

// The instructions, one array per paragraph.
constexpr HelpRun I01[] = {bold("Упутство за рад")};
constexpr HelpRun I02[] = {bold("Корак 1: Учитавање података из CDS/ISIS (ТАРВИН) базе"), line_break(),
                           plain("Податке из старе апликације можете учитати на два начина:")};
// The bold name is typed here by hand and nothing ties it to the button it quotes, so renaming the
// button means changing this text too. The same holds for the other quoted controls and shortcuts.
constexpr HelpRun I03[] = {plain("• "), bold("Учитај ISO фајл"),
                           plain(" – Користи се уколико сте претходно експортовали базу у ISO формат.")};
constexpr HelpRun I04[] = {plain("• "), bold("Учитај MST фајл из фолдера базе"),
                           plain(" – Директно учитавање из фолдера старе базе одабиром MST фајла.")};
// Neighbouring literals are joined with nothing between them, so the space that ends „колоне. “
// has to stay, or the next sentence would run into it. The long texts below are split the same
// way.
constexpr HelpRun I05[] = {
    bold("Корак 2: Контрола и исправка грешака (Опционо)"), line_break(),
    plain("Након учитавања прегледајте податке у табели, сортирајте податке по потреби кликом на назив колоне. "
          "Ако желите да ручно исправите грешке пре штампе:")};
// The step numbers are part of the text here and in the next two paragraphs; a step put in between
// means renumbering by hand.
constexpr HelpRun I06[] = {plain("1. Кликните на "), bold("Извези у Excel фајл"), plain(".")};
constexpr HelpRun I07[] = {plain("2. Отворите Excel фајл, пронађите и исправите грешке у табели.")};
constexpr HelpRun I08[] = {plain("3. Сачувајте фајл и учитајте га назад кликом на "), bold("Учитај Excel фајл"),
                           plain(".")};
constexpr HelpRun I09[] = {italic("Напомена о аутоматским исправкама:")};
constexpr HelpRun I10[] = {
    plain("• Спојени инвентарни бројеви који нису раздвојени знаком „%“ у CDS/ISIS бази биће аутоматски "
          "раздвојени у Excel и PDF фајлу.")};
// Tells the reader that records without an inventory number stay in the Excel file but are left
// out of the PDF. R02 says the same of the book, so the two must change together.
constexpr HelpRun I11[] = {
    plain("• Записи који уопште немају уписан инвентарни број биће задржани у Excel фајлу ради ручне допуне, али ће "
          "се изоставити приликом израде PDF-а.")};
constexpr HelpRun I12[] = {
    plain("• Исправке се не показују у приказаној табели да би се грешке лакше пронашле ради исправљања у "
          "самој CDS/ISIS (ТАРВИН) бази.")};
constexpr HelpRun I13[] = {bold("Корак 3: Креирање PDF инвентарне књиге"), line_break(), plain("Кликните на дугме "),
                           bold("Изради PDF инвентарну књигу"),
                           plain(" да бисте отворили дијалог прозор за подешавање штампе, где можете:")};
// The inner quotation marks „ and “ are not the ASCII quote, so they need no escaping and do not
// end the literal.
constexpr HelpRun I14[] = {
    plain("• "), bold("Ограничити опсег инвентарних бројева"),
    plain(" – Искључите кућице „почетка“ или „краја“ да бисте унели тачан почетни и крајњи инвентарни број за "
          "штампу.")};
constexpr HelpRun I15[] = {
    plain("• "), bold("Подесити нумерацију страница"),
    plain(" – Изаберите почетни број странице, као и маргину (горња/доња) и позицију (средина/десно) за испис "
          "броја странице.")};
constexpr HelpRun I16[] = {
    plain("• "), bold("Укључити статистику"),
    plain(" – Означите кућицу за приказ статистичких података (број записа, опсег инвентарних бројева и број "
          "библиотечких јединица) на самом крају документа.")};
// Daily work with the window.
constexpr HelpRun D01[] = {bold("Свакодневни рад")};
constexpr HelpRun D02[] = {
    plain("• "), bold("Пронађи"),
    plain(" – Упишите део текста у поље „Пронађи:“ (или притисните Ctrl+F): табела показује само редове у којима "
          "се тај текст налази, ћирилицом или латиницом, без обзира на велика и мала слова и квачице. Тастер Escape "
          "поново приказује све редове.")};
constexpr HelpRun D03[] = {
    plain("• "), bold("Откажи"),
    plain(" – Док програм учитава или извози, поред траке напретка стоји дугме „Откажи“. Заустављено учитавање "
          "оставља табелу и фајлове какви су били, а заустављени извоз не оставља нови фајл.")};
constexpr HelpRun D04[] = {
    plain("• "), bold("Изворни запис"),
    plain(" – Enter или двоклик на ред табеле отвара CDS/ISIS запис из кога је ред настао, поље по поље.")};
// The name stands in bold twice on purpose: first as the paragraph's title, then as the button
// that opens the list.
constexpr HelpRun D05[] = {
    plain("• "), bold("Раније учитани каталози"), plain(" – Док ниједан каталог није учитан (и на дугме "),
    bold("Раније учитани каталози"),
    plain(", Alt+R), табела приказује радне базе раније учитаних каталога, најновије прво: извор и његов "
          "фолдер, време учитавања, број редова и величину. Enter или двоклик одмах отвара изабрани, без "
          "поновног читања извора; Delete га, после питања, брише. Ако је радну базу у међувремену заменило "
          "учитавање из другог прозора или из командне линије, програм то каже пре извоза, штампе или прегледа "
          "записа и нуди да је поново учита.")};
constexpr HelpRun D06[] = {
    plain("• "), bold("Копирање"),
    plain(" – Ctrl+C копира изабране редове табеле (Shift са стрелицама, Ctrl+A за све приказане) са називима "
          "колона у првом реду, па их Excel и LibreOffice лепе као ћелије; када је изабран један ред, копира се "
          "само текст изабране ћелије. Прозор изворног записа копира своје изабране редове на исти начин.")};
constexpr HelpRun D07[] = {
    plain("• "), bold("Распоред и фолдери"),
    plain(" – Величина, место и увећање прозора и ширине колона памте се и враћају при следећем покретању, "
          "увек унутар екрана. Прозор за учитавање отвара се у фолдеру последњег учитаног извора, иначе у "
          "фолдеру Документи.")};
constexpr HelpRun D08[] = {
    plain("• "), bold("Тастатура"),
    plain(" – Tab води од дугмади до поља „Пронађи:“ и затим у табелу, а Ctrl+Tab из табеле назад на дугмад; "
          "стрелице иду од дугмета до дугмета. Alt+U отвара упутство, а Alt+A прозор „О апликацији“, и док је "
          "укључен латинични распоред тастатуре.")};

// The register: its check, the book in instalments, the pages around the table.
constexpr HelpRun R01[] = {bold("Провера података и књига у наставцима")};
// Lists the kinds of finding the check reports, so a kind added to or dropped from the check needs
// this sentence changed. The example 7 and 07 shows one number written in two ways.
constexpr HelpRun R02[] = {
    plain("• "), bold("Провери податке"),
    plain(" – Дугме прегледа цео каталог пре штампе и у прозору „Провера података“ наводи сваки налаз: примерак "
          "без инвентарног броја (књига га не штампа), поновљен број, исти број записан различито (7 и 07), празнину "
          "у нумерацији, датум који књига не препознаје, примерак без датума или без наслова и непознат код повеза "
          "или набавке. Изнад табеле пише колико је налаза које врсте, а клик на назив колоне их сортира. Enter или "
          "двоклик на налаз показује његов ред у главној табели (претрага која га скрива се брише); за примерак без "
          "броја отвара се и изворни запис. Дугме „Сачувај у Excel“ чува налазе у Excel фајл.")};
// Promises that findings do not stop printing, and that copies without a number are counted just
// for the whole book, as they belong to no range.
constexpr HelpRun R03[] = {
    plain("• "), bold("Провера пре штампе"),
    plain(" – Пре сваке PDF књиге програм провери изабрани распон и каже колико налаза има у њему (примерци без "
          "броја рачунају се само за целу књигу). „У реду“ наставља штампу, а „Прикажи налазе“ их отвара уместо "
          "штампе: налаз никад не спречава штампу.")};
// The example explains the kept width: A0099 is followed by A0100, still four digits, and not by
// A100.
constexpr HelpRun R04[] = {
    plain("• "), bold("Књига у наставцима"),
    plain(" – За сваки учитани каталог програм памти последњи одштампани инвентарни број и последњу страну. У "
          "дијалогу за штампу дугме „Настави претходну књигу“ упише распон од следећег броја до краја и почетну "
          "страну после последње; број са водећим нулама задржава ширину (после A0099 долази A0100). Када следећи "
          "број не може да се одреди, поред дугмета пише последњи одштампани број, а први број уписујете сами. "
          "Свако поље и даље можете да промените.")};
constexpr HelpRun R05[] = {
    plain("• "), bold("Насловна страна и страна за оверу"),
    plain(" – Кућица „Насловна страна на почетку“ додаје књизи ненумерисану насловну страну (назив књиге, назив "
          "библиотеке, распон бројева и датум штампе), а „Страна за оверу на крају“ страну на којој се оверава "
          "књига (број страна и примерака, место и датум, име и потпис одговорне особе, М.П.). Назив библиотеке "
          "упишите једном у поље „Назив библиотеке:“; програм га памти.")};

// With no e-mail address in the build, the closing line promises none.
constexpr bool HAS_EMAIL = !configured::AUTHOR_EMAIL.empty();
// A spacer between the last section and the closing line. Unlike the {} that ends the list, it has
// one run.
constexpr HelpRun I17[] = {plain("")};
// The first wording sends the reader to the About window for the address, so it must depend on the
// same HAS_EMAIL that puts the address there. The two literals differ in length, but both turn
// into pointers, which lets the conditional choose between them.
constexpr HelpRun I18[] = {italic(
    HAS_EMAIL ? "За додатна питања и подршку, обратите се аутору на имејл адресу приказану у прозору „О апликацији“."
              : "За додатна питања и подршку обратите се онима од којих сте добили програм.")};

// I17 and I18 close the whole text in spite of their numbers, since the D and R sections stand
// before them. The {} is a paragraph with no runs.
const HelpParagraph INSTRUCTIONS[] = {
    I01, I02, I03, I04, I05, I06, I07, I08, I09, I10, I11, I12, I13, I14, I15, I16,
    D01, D02, D03, D04, D05, D06, D07, D08, R01, R02, R03, R04, R05, I17, I18, {},
};

// The About text. Its eighth paragraph is empty and stands as a blank line before the author.
constexpr HelpRun A01[] = {bold("ТАРВИН инвентарна књига монографских публикација – CDS/ISIS"), line_break(),
                           bold(configured::VERSION_LINE), plain(" (Октобар 2026.)")};
constexpr HelpRun A02[] = {
    bold("Опис апликације:"), line_break(),
    plain("Овај програм је развијен са циљем да библиотекама које користе или су користиле стару ТАРВИН "
          "апликацију омогући лаку израду и штампање инвентарне књиге монографских публикација у "),
    bold("PDF формату"), plain(". Програм решава проблем недостатка подршке за USB штампаче у старом систему.")};
constexpr HelpRun A03[] = {bold("Кључне функције:")};
constexpr HelpRun A04[] = {plain("• Учитавање података из CDS/ISIS базе ("), bold("ISO"), plain(" фајл или "),
                           bold("фолдер базе"), plain(").")};
constexpr HelpRun A05[] = {plain("• Преглед и извоз података у "), bold("Excel"),
                           plain(" фајл ради исправке грешака.")};
constexpr HelpRun A06[] = {plain("• Аутоматско исправљање најчешћих грешака са инвентарним бројевима.")};
constexpr HelpRun A07[] = {plain("• Флексибилно подешавање опсега штампе, нумерације страна и приказа статистике.")};
// Name, institution and address are one paragraph, each on its own line. This array and the next
// are compiled in either case, and A09 picks one.
constexpr HelpRun A09_WITH_EMAIL[] = {bold("Аутор и контакт:"),       line_break(),
                                      plain(HELP_AUTHOR.name),        line_break(),
                                      plain(HELP_AUTHOR.institution), line_break(),
                                      plain(HELP_AUTHOR.email)};
// The title drops the word for contact, as there is no address to give under it.
constexpr HelpRun A09_WITHOUT_EMAIL[] = {bold("Аутор:"), line_break(), plain(HELP_AUTHOR.name), line_break(),
                                         plain(HELP_AUTHOR.institution)};
// The arrays have 7 and 5 runs and so are different types; turning each into a HelpParagraph first
// gives the conditional one common type.
constexpr HelpParagraph A09 = HAS_EMAIL ? HelpParagraph(A09_WITH_EMAIL) : HelpParagraph(A09_WITHOUT_EMAIL);

// There is no A08: the first {} stands in its place. The second leaves an empty paragraph after
// the author's.
const HelpParagraph ABOUT[] = {A01, A02, A03, A04, A05, A06, A07, {}, A09, {}};

// The header promises the instructions first, so keep this order for code that walks HELP_CONTENT;
// help_paragraphs goes by kind and does not depend on it.
const HelpText TEXTS[] = {
    {HelpKind::Instructions, INSTRUCTIONS},
    {HelpKind::About, ABOUT},
};

}  // namespace

const std::span<const HelpText> HELP_CONTENT = TEXTS;

// A kind added to HelpKind without an entry in TEXTS compiles but ends in the throw below, so
// extend both together.
std::span<const HelpParagraph> help_paragraphs(HelpKind kind)
{
    for (const HelpText& text : HELP_CONTENT) {
        if (text.kind == kind) return text.paragraphs;
    }
    throw std::logic_error("no help text of this kind");
}

}  // namespace ledvora
