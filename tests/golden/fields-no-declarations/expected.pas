// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :types.xsd
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit types;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;





implementation

uses SysUtils;


end.
