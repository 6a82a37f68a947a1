#include "graphs/ui/PrintActions.h"
#include "platform/QtOutputServices.h"
#include "platform/ScriptedOutputServices.h"

#include <QPrinter>
#include <gtest/gtest.h>

namespace {

// Qt writes PDF files when the system offers no printer; that writer is no printer to print on.
TEST(CheckPrinter, NoPrinterInTheSystemListIsNoPrinterEvenWithThePdfWriter) {
    const kvor::ScriptedPrinterList none;
    kvor::QtPrinterService printer(none);
    printer.Printer().setOutputFormat(QPrinter::PdfFormat);
    EXPECT_FALSE(printer.CurrentUsable());
    EXPECT_FALSE(printer.SelectDefault());
    EXPECT_EQ(kvor::CheckPrinter(printer), kvor::PrinterFound::None);
}

// A default printer named by a broken print system that does not list it is not taken either.
TEST(CheckPrinter, ADefaultOutsideTheListIsNotSelected) {
    kvor::ScriptedPrinterList list;
    list.Default = "Gone";
    kvor::QtPrinterService printer(list);
    printer.Printer().setOutputFormat(QPrinter::PdfFormat);
    EXPECT_FALSE(printer.SelectDefault());
    EXPECT_EQ(kvor::CheckPrinter(printer), kvor::PrinterFound::None);
}

} // namespace
