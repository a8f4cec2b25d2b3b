/*
 * Keeps the program's texts in one constant table and finds a text by its number. The caller adds
 * the language offset to the base number beforehand, so the lookup knows nothing of languages: it
 * halves its way through the table and gives back a pointer to the stored literal, or null.
 * Halving works only while the numbers rise from row to row, so a check run by the compiler goes
 * through the whole table and stops the build when they do not. Nothing here changes at run time,
 * so a lookup needs no call before it and may run on several threads at once.
 */
#include "i18n/Catalogue.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

// One row of the table. It is a plain aggregate, so that the rows can be written as brace lists
// and the whole table can be a compile-time constant, which the order check depends on. A row owns
// nothing: its text is a string literal that lives as long as the program.
struct CatalogueEntry {
    // The full number, with the language offset already in it: the French text for base 10010 is
    // stored under 10010 + 1000 = 11010. A new language therefore needs its own rows, placed where
    // its numbers fall in the rising order.
    unsigned number;
    // No row holds a null pointer, so a null from the lookup can only mean that the number is not
    // in the table. Where the English text has a "%s", a translation must keep it, because
    // FormatLangString puts the argument there and returns a format without one unchanged, which
    // would lose the file or drive name.
    const wchar_t* text;
};

// Sorted by number. Base numbers 10000-10025 and 10100-10105 are English; each
// other language is the same list at its offset. Characters outside ASCII are written as
// escapes, U+00A0 (no-break space) among them, so that no editor can change
// them unseen.
constexpr CatalogueEntry kCatalogue[] = {
    // The About item of the system menu, the same in every language.
    {101, L"&About System Update for Tavrio..."},

    // English
    {10000, L"English"},
    {10001, L"System Update for Tavrio"},
    {10002, L"Language : "},
    {10003, L"Please read the instructions and important notice."},
    {10004, L"Insert USB flash drive into your PC."},
    {10005, L"Select the USB flash drive."},
    {10006, L"Copy the \"update data\" to the USB flash drive."},
    {10007, L"Remove the USB flash drive and insert into Tavrio."},
    {10008, L"Start up your Tavrio in Update Mode."},
    {10009, L"Instructions"},
    {10010, L"Copy"},
    {10011, L"Exit"},
    {10012, L"Tavrio_EN.pdf"},
    {10013, L"Removable Disk"},
    {10014, L"Error"},
    {10015, L"Confirm"},
    {10016, L"Could not open a PDF file."},
    {10017, L"Please insert the USB flash drive."},
    {10018, L"%s is not accessible.\nThe device is not ready."},
    {10019, L"%s is not found."},
    {10020, L"%s command code error."},
    {10021, L"There is an error in %s."},
    {10022, L"Disk has become full while accessing %s."},
    {10023, L"Failed to copy %s."},
    {10024, L"Copying was completed."},
    {10025, L"Media writing could not be completed."},

    // English: what became of the stick after a completed copy.
    {10100, L"The USB flash drive can now be removed."},
    {10101, L"It could not be ejected: it is in use by another program."},
    {10102, L"It could not be ejected: this user may not eject it."},
    {10103, L"It could not be ejected: this system offers no way to eject it here."},
    {10104, L"Use the system's Eject or Safely Remove before you pull it out."},
    {10105,
     L"The program runs from the USB flash drive itself: close the program, then use the "
     L"system's Eject or Safely Remove before you pull the drive out."},

    // French
    {11000, L"Fran\u00E7aise"},
    {11001, L"Mise \u00E0 jour du syst\u00E8me\u00A0pour\u00A0Tavrio"},
    {11002, L"Langue : "},
    {11003, L"S'il vous pla\u00EEt\u00A0lire les instructions et\u00A0l'avis important."},
    {11004, L"Ins\u00E9rer\u00A0une cl\u00E9 USB\u00A0dans votre PC."},
    {11005, L"S\u00E9lectionner la cl\u00E9 USB."},
    {11006, L"Copier le fichier \"donn\u00E9es de mise \u00E0 jour\" sur la cl\u00E9 USB."},
    {11007, L"Retirer la cl\u00E9 USB et ins\u00E9rer dans la Tavrio."},
    {11008, L"D\u00E9marrer votre Tavrio en mode mise \u00E0 jour."},
    {11009, L"Instructions"},
    {11010, L"Copie"},
    {11011, L"Sortir"},
    {11012, L"Tavrio_FR.pdf"},
    {11013, L"Disque amovible"},
    {11014, L"Erreur"},
    {11015, L"Confirmation"},
    {11016, L"Impossible d'ouvrir un fichier PDF."},
    {11017, L"Placer la m\u00E9moire USB."},
    {11018, L"%s est inaccessible.\nLe dispositive n'est pas pr\u00EAt."},
    {11019, L"%s est introuvable."},
    {11020, L"%s code d'erreur de commande."},
    {11021, L"Il y a une erreur dans %s."},
    {11022, L"Disque est plein tout en acc\u00E9dant \u00E0 %s."},
    {11023, L"Impossible de copier %s."},
    {11024, L"Copie a \u00E9t\u00E9 achev\u00E9e."},
    {11025, L"\u00C9criture des medias n'a pas pu \u00EAtre compl\u00E9t\u00E9e."},

    // French: what became of the stick after a completed copy.
    {11100, L"La cl\u00E9 USB peut maintenant \u00EAtre retir\u00E9e."},
    {11101,
     L"Elle n'a pas pu \u00EAtre \u00E9ject\u00E9e\u00A0: elle est utilis\u00E9e par un autre "
     L"programme."},
    {11102,
     L"Elle n'a pas pu \u00EAtre \u00E9ject\u00E9e\u00A0: cet utilisateur n'a pas le droit de "
     L"l'\u00E9jecter."},
    {11103,
     L"Elle n'a pas pu \u00EAtre \u00E9ject\u00E9e\u00A0: ce syst\u00E8me n'offre ici aucun moyen "
     L"de l'\u00E9jecter."},
    {11104,
     L"Avant de la d\u00E9brancher, utilisez la commande \u00C9jecter ou Retirer le "
     L"p\u00E9riph\u00E9rique en toute s\u00E9curit\u00E9 du syst\u00E8me."},
    {11105,
     L"Le programme s'ex\u00E9cute depuis la cl\u00E9 USB elle-m\u00EAme\u00A0: fermez le "
     L"programme, puis, avant de d\u00E9brancher la cl\u00E9, utilisez la commande \u00C9jecter "
     L"ou Retirer le p\u00E9riph\u00E9rique en toute s\u00E9curit\u00E9 du syst\u00E8me."},

    // German
    {12000, L"Deutsch"},
    {12001, L"System Update\u00A0f\u00FCr\u00A0Tavrio"},
    {12002, L"Sprache : "},
    {12003, L"Bitte lesen Sie die\u00A0Anweisungen\u00A0und wichtigen Hinweise."},
    {12004, L"Stecken Sie den USB-Stick in\u00A0Ihren\u00A0PC."},
    {12005, L"W\u00E4hlen Sie den\u00A0USB-Stick."},
    {12006, L"Kopieren Sie die \"Daten aktualisieren\", auf den USB-Stick."},
    {12007, L"Entfernen Sie den USB-Stick und setzen Sie diesen in die Tavrio ein."},
    {12008, L"Starten Sie Ihre\u00A0Tavrio\u00A0im Update-Modus."},
    {12009, L"Anleitung"},
    {12010, L"Kopie"},
    {12011, L"Beenden"},
    {12012, L"Tavrio_GE.pdf"},
    {12013, L"Abnehmbarer Datentr\u00E4ger"},
    {12014, L"Fehler"},
    {12015, L"Best\u00E4tigen"},
    {12016, L"Konnte nicht ge\u00F6ffnet werden eine PDF-Datei."},
    {12017, L"Bitte USB Speicher einsetzen."},
    {12018, L"Auf %s kein Zugriff.\nDas Ger\u00E4t ist nicht breit."},
    {12019, L"%s nicht gefunden."},
    {12020, L"%s Verschl\u00FCsselungsfehler."},
    {12021, L"Ein Fehler in %s."},
    {12022, L"Datentr\u00E4ger w\u00E4hrend der Ausf\u00FChrung von %s ersch\u00F6pft."},
    {12023, L"Kopieren von %s fehlgeschlagen."},
    {12024, L"Kopieren abgeschlossen wurde."},
    {12025, L"Medium wurde nicht komplett beschrieben."},

    // German: what became of the stick after a completed copy.
    {12100, L"Der USB-Stick kann jetzt entfernt werden."},
    {12101, L"Er konnte nicht ausgeworfen werden: Er wird von einem anderen Programm verwendet."},
    {12102, L"Er konnte nicht ausgeworfen werden: Dieser Benutzer darf ihn nicht auswerfen."},
    {12103,
     L"Er konnte nicht ausgeworfen werden: Dieses System bietet hier keine M\u00F6glichkeit, ihn "
     L"auszuwerfen."},
    {12104,
     L"Werfen Sie ihn mit Auswerfen oder Sicher entfernen des Systems aus, bevor Sie ihn "
     L"abziehen."},
    {12105,
     L"Das Programm l\u00E4uft vom USB-Stick selbst: Schlie\u00DFen Sie das Programm und werfen "
     L"Sie den Stick dann mit Auswerfen oder Sicher entfernen des Systems aus, bevor Sie ihn "
     L"abziehen."},

    // Spanish
    {13000, L"Espa\u00F1ol"},
    {13001, L"Actualizaci\u00F3n del sistema\u00A0para Tavrio"},
    {13002, L"Lenguaje : "},
    {13003, L"Por favor, lea\u00A0las instrucciones y\u00A0avisos importantes."},
    {13004, L"Inserte\u00A0una memoria USB\u00A0en su\u00A0PC."},
    {13005, L"Seleccione\u00A0la memoria USB."},
    {13006, L"Copie la \"actualizaci\u00F3n de datos\" en la memoria USB."},
    {13007, L"Extraiga la memoria USB e inserte en Tavrio."},
    {13008, L"Inicie su\u00A0Tavrio\u00A0en\u00A0modo de actualizaci\u00F3n."},
    {13009, L"Instrucciones"},
    {13010, L"Copia"},
    {13011, L"Salida"},
    {13012, L"Tavrio_ES.pdf"},
    {13013, L"Disco Extra\u00EDble"},
    {13014, L"Error"},
    {13015, L"Confirmar"},
    {13016, L"No se pudo abrir un archivo PDF."},
    {13017, L"Introduzca la Memoria USB."},
    {13018, L"%s no es accesible.\nEl dispositivo no est\u00E1 listo."},
    {13019, L"%s no se encuentra."},
    {13020, L"%s error c\u00F3digo de comando."},
    {13021, L"Existe un error en %s."},
    {13022, L"Disco se ha llenado mientras se accede a %s."},
    {13023, L"Error al copiar %s."},
    {13024, L"Copia se ha completado."},
    {13025, L"Escritura de Medios no pudo completarse."},

    // Spanish: what became of the stick after a completed copy.
    {13100, L"Ya puede extraer la memoria USB."},
    {13101, L"No se pudo expulsar: otro programa la est\u00E1 usando."},
    {13102, L"No se pudo expulsar: este usuario no puede expulsarla."},
    {13103, L"No se pudo expulsar: este sistema no ofrece aqu\u00ED ninguna forma de expulsarla."},
    {13104, L"Use Expulsar o Quitar hardware de forma segura del sistema antes de extraerla."},
    {13105,
     L"El programa se ejecuta desde la propia memoria USB: ci\u00E9rrelo y despu\u00E9s use "
     L"Expulsar o Quitar hardware de forma segura del sistema antes de extraerla."},

    // Dutch
    {14000, L"Nederlands"},
    {14001, L"Systeem update voor de Tavrio"},
    {14002, L"Taal : "},
    {14003, L"Lees de instructies en belangrijke mededelingen."},
    {14004, L"Plaats de USB stick in de computer."},
    {14005, L"Selecteer de USB stick."},
    {14006, L"Kopieer de \"update files\" naar de USB stick."},
    {14007, L"Verwijder de USB stick van de computer en plaats deze in de Tavrio."},
    {14008, L"Zet de Tavrio aan in de \"update mode\"."},
    {14009, L"Instructies"},
    {14010, L"Kopi\u00EBren"},
    {14011, L"Einde"},
    {14012, L"Tavrio_NL.pdf"},
    {14013, L"Verwijderbare disk"},
    {14014, L"Fout"},
    {14015, L"Bevestigen"},
    {14016, L"Kon het niet openen een PDF-bestand."},
    {14017, L"Plaats een USB stick."},
    {14018, L"%s is niet beschikbaar, het apparaat is niet gereed."},
    {14019, L"%s is niet gevonden."},
    {14020, L"%s foutmelding"},
    {14021, L"Er is een fout in %s."},
    {14022, L"Er is niet genoeg vrij geheugen op de disk voor %s."},
    {14023, L"Kopi\u00EBren van de %s is mislukt."},
    {14024, L"Het kopi\u00EBren voltooid."},
    {14025, L"Schrijven naar media kon niet worden voltooid."},

    // Dutch: what became of the stick after a completed copy.
    {14100, L"De USB stick kan nu worden verwijderd."},
    {14101, L"Hij kon niet worden uitgeworpen: hij wordt door een ander programma gebruikt."},
    {14102, L"Hij kon niet worden uitgeworpen: deze gebruiker mag hem niet uitwerpen."},
    {14103,
     L"Hij kon niet worden uitgeworpen: dit systeem biedt hier geen manier om hem uit te werpen."},
    {14104,
     L"Gebruik Uitwerpen of Hardware veilig verwijderen van het systeem voordat u hem eruit "
     L"trekt."},
    {14105,
     L"Het programma draait vanaf de USB stick zelf: sluit het programma en gebruik daarna "
     L"Uitwerpen of Hardware veilig verwijderen van het systeem voordat u de stick eruit trekt."},
};

// Compares each row with the one before it and fails at the first pair that does not rise.
// Comparing neighbours is enough, since order between neighbours carries over to the whole table.
// It is constexpr so that the assertion below can run it during the build.
constexpr bool IsSortedByNumber() {
    // Starts at 1 because each step reads row i - 1; from 0 the index would wrap round and leave
    // the table.
    for (std::size_t i = 1; i < std::size(kCatalogue); ++i) {
        // Equal numbers fail as well as falling ones, so a number cannot occur twice: a second row
        // for 11005 gives 11005 >= 11005 and the check returns false. Gaps are fine, as from 10025
        // to 10100.
        if (kCatalogue[i - 1].number >= kCatalogue[i].number) return false;
    }
    return true;
}
// A row in the wrong place, say 11105 ahead of 11100, ends the build here. Otherwise the search
// could pass over rows that exist, and LoadLangString would turn the null into an empty text
// without any error. Only the order is checked: a number left out in one language still compiles
// and is noticed only when that text is looked up.
static_assert(IsSortedByNumber(), "the lookup needs the catalogue sorted by number");

}  // namespace

// The parameter is wider than the stored numbers because LoadLangString adds base and offset in
// that type. Cut down to 32 bits, base 4294966397 with offset 1000 would arrive as 101 and find
// the About item; kept wide, it is 4294967397 and matches no row. The pointer returned refers to
// the table's own literal, so the caller must not free it and may keep it.
const wchar_t* FindCatalogueText(unsigned long long number) {
    // Finds the first row whose number is not below the one asked for, which need not be an exact
    // match: 11010 lands on its own row, 10026 on the row of 10100, and 14106 on the end of the
    // table. The comparison takes a row on the left and a bare number on the right, as lower_bound
    // passes them, so no dummy row has to be built for the search.
    const auto entry = std::lower_bound(
        std::begin(kCatalogue), std::end(kCatalogue), number,
        [](const CatalogueEntry& e, unsigned long long n) { return e.number < n; });
    // The end test has to come first, because the end is not a row and must not be read; 14106
    // stops there. The equality test then turns away a number that falls in a gap: for 10026 the
    // row found holds 10100, so the answer is null and not the text of the next row.
    return entry != std::end(kCatalogue) && entry->number == number ? entry->text : nullptr;
}
